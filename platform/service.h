// Service registry of the platform layer: the engine reaches each platform
// service (clock, settings, window, ...) through one slot per service type.
// The program installs the Linux implementations at start; tests install the
// headless ones.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace platform {

template <class Service>
Service*& ServiceSlot() {
  static Service* slot = nullptr;
  return slot;
}

// The installed service, or null.
template <class Service>
Service* Find() {
  return ServiceSlot<Service>();
}

// The installed service; using a service nobody installed is a programming
// error and ends the program with a message naming it.
template <class Service>
Service& Use() {
  Service* service = ServiceSlot<Service>();
  if (service == nullptr) {
    std::fprintf(stderr, "platform service not installed: %s\n", typeid(Service).name());
    std::abort();
  }
  return *service;
}

template <class Service>
void Install(Service* service) {
  ServiceSlot<Service>() = service;
}

// Installs a service for the lifetime of this object and puts the previous
// one back afterwards.
template <class Service>
class ScopedService {
 public:
  explicit ScopedService(Service* service) : previous_(ServiceSlot<Service>()) { Install(service); }
  ~ScopedService() { Install(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Service* previous_;
};

}  // namespace platform
