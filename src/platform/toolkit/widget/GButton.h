#pragma once

#include <string>

#include "platform/toolkit/widget/GComponent.h"

namespace Toolkit {

/// A component that is clicked: its title is the text of its child "title", its icon the url of
/// its child "icon".
class GButton : public GComponent {
public:
    std::string ClassName() const override { return "GButton"; }
    std::string Text() const override;
    void Text(const std::string& aText) override;
    std::string Icon() const override;
    void Icon(const std::string& aUrl) override;
};

}  // namespace Toolkit
