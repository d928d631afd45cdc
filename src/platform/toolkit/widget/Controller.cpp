/*
 * Keeps the selection as an index into a public page list; reading the page checks the index
 * again, since callers may have shortened the list.
 */
#include "platform/toolkit/widget/Controller.h"

#include <algorithm>

namespace Toolkit {

void Controller::SelectedIndex(int aIndex) {
    if (aIndex < 0 || aIndex >= static_cast<int>(pages.size()) || aIndex == mSelected) return;
    mSelected = aIndex;
    // Raised after the store, so handlers read the new page.
    OnChanged.Raise();
}

std::string Controller::SelectedPage() const {
    return mSelected >= 0 && mSelected < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(mSelected)] : "";
}

void Controller::SelectedPage(const std::string& aPage) {
    const auto it = std::find(pages.begin(), pages.end(), aPage);
    if (it != pages.end()) SelectedIndex(static_cast<int>(it - pages.begin()));
}

}  // namespace Toolkit
