#pragma once

#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Object.h"

namespace Toolkit {

/// A named set of pages of a component; the gears of its children follow the selected page.
class Controller : public Engine::Object {
public:
    std::string name;
    std::vector<std::string> pages;

    /// -1 when there are no pages.
    QV_PROPERTY int SelectedIndex() const { return mSelected; }
    /// Out-of-range values are ignored.
    QV_PROPERTY void SelectedIndex(int aIndex);
    QV_PROPERTY std::string SelectedPage() const;
    QV_PROPERTY void SelectedPage(const std::string& aPage);

    /// Raised after the selection changed.
    Engine::Event<> OnChanged;

private:
    int mSelected = -1;
};

}  // namespace Toolkit
