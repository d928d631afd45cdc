/*
 * Forwards title and icon to the children named "title" and "icon", looked up on each call;
 * without that child, reads give an empty string and writes are dropped.
 */
#include "platform/toolkit/widget/GButton.h"

namespace Toolkit {

std::string GButton::Text() const {
    const auto title = GetChild("title");
    return title ? title->Text() : "";
}

void GButton::Text(const std::string& aText) {
    if (const auto title = GetChild("title")) title->Text(aText);
}

std::string GButton::Icon() const {
    const auto icon = GetChild("icon");
    return icon ? icon->Icon() : "";
}

void GButton::Icon(const std::string& aUrl) {
    if (const auto icon = GetChild("icon")) icon->Icon(aUrl);
}

}  // namespace Toolkit
