/*
 * Shows an SDL message box and turns the pressed button back into the engine's answer. The caption
 * and text are converted from code page 1252 to UTF-8 first, since SDL takes UTF-8.
 */
#include <SDL.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/text_encoding.h"

namespace platform {

MessageAnswer SdlMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                                  MessageIcon icon, Window*) {
  std::string utf8_text = Cp1252ToUtf8(text);
  std::string utf8_caption = Cp1252ToUtf8(caption);
  Uint32 flags = icon == MessageIcon::kError     ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageIcon::kWarning ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
  // The button ids are the MessageAnswer values themselves, so the pressed id needs no table. The
  // one button takes both Return and Escape.
  SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       static_cast<int>(MessageAnswer::kOk), "OK"}};
  SDL_MessageBoxButtonData yes_no[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageAnswer::kNo), "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageAnswer::kYes), "Yes"}};
  bool ask = buttons == MessageButtons::kYesNo;
  // The structure holds bare pointers into the two strings and the button arrays, which therefore
  // have to outlive the call below.
  SDL_MessageBoxData data{
      flags, nullptr, utf8_caption.c_str(), utf8_text.c_str(), ask ? 2 : 1, ask ? yes_no : ok, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "%s: %s\n", utf8_caption.c_str(), utf8_text.c_str());
    return ask ? MessageAnswer::kYes : MessageAnswer::kOk;
  }
  // Closing the box counts as its escape button.
  if (pressed < 0) return ask ? MessageAnswer::kNo : MessageAnswer::kOk;
  return static_cast<MessageAnswer>(pressed);
}

}  // namespace platform
