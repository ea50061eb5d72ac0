// The screen manager's registration lists: new items at the head, walks from
// the head (newest first). Items may leave or join the list while a walk
// calls out to them: a removed item is only blanked during a walk and swept
// when the last walk ends, and an item added at the head is not met by the
// walks already under way.
#pragma once

#include <algorithm>
#include <list>

template <class T>
class WalkList {
 public:
  void AddHead(T* item) { items_.push_front(item); }
  // Removes every entry of the item; true when it was there.
  bool Remove(T* item) {
    bool found = false;
    for (auto& entry : items_) {
      if (entry == item) {
        entry = nullptr;
        found = true;
      }
    }
    if (walks_ == 0) Sweep();
    return found;
  }
  bool Contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  bool Empty() const {
    return std::none_of(items_.begin(), items_.end(), [](const T* entry) { return entry != nullptr; });
  }
  void Clear() {
    for (auto& entry : items_) entry = nullptr;
    if (walks_ == 0) Sweep();
  }

  // Calls visit(item) from the head until it answers true (then true).
  template <class Visit>
  bool Walk(Visit visit) {
    ++walks_;
    bool stopped = false;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it == nullptr) continue;
      if (visit(*it)) {
        stopped = true;
        break;
      }
    }
    if (--walks_ == 0) Sweep();
    return stopped;
  }

 private:
  void Sweep() { items_.remove(nullptr); }

  std::list<T*> items_;
  int walks_ = 0;
};
