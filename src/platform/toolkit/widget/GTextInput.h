#pragma once

#include <memory>

#include "base/Event.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/toolkit/widget/GTextField.h"

namespace Toolkit {

/// A text field that takes typed text once touched.
class GTextInput : public GTextField {
public:
    GTextInput();

    std::string ClassName() const override { return "GTextInput"; }
    std::string Text() const override;
    void Text(const std::string& aText) override;
    /// 0: no limit.
    QV_PROPERTY int MaxLength() const;
    QV_PROPERTY void MaxLength(int aLength);

    /// Raised with the text whenever it changes by typing.
    Engine::Event<std::string> onChanged;

private:
    std::shared_ptr<Engine::InputField> mInput;
};

}  // namespace Toolkit
