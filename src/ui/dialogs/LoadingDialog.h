#pragma once

#include "lang/String.h"
#include "ui/dialogs/ActivityIndicator.h"
#include "ui/dialogs/DialogBackground.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// A modal waiting panel: the dialogs' panel with a message and a spinner, its look read from the
// "LoadingDialog" entry of the "Dialogs" settings. The spinner turns exactly while it is shown.
class LoadingDialog : public View
{
public:
    LoadingDialog();

    // Takes every key, so that none reaches the views and the scene behind.
    bool KeyDown(const Event& event) override;
    using View::Hide;
    using View::Init;
    using View::Show;
    // The view's keys and "Message" (a text ID); the panel's parts come from the "Dialogs" settings, the
    // message laid out in the pixels of the 1024 x 768 art and placed at its scale.
    void Init(Containers::DataDictionary* settings) override;
    virtual void Show();
    virtual void Hide();

    // The message wrapped again to the panel's width within its padding.
    void SetMessage(const lang::String& textId);

    const DialogBackground& GetBackground() const { return m_background; }
    const ActivityIndicator& GetIndicator() const { return m_indicator; }
    const OutlineLabelView& GetMessage() const { return m_message; }

private:
    View m_invisibleBackground;
    DialogBackground m_background;
    ActivityIndicator m_indicator;
    OutlineLabelView m_message;
};

} // namespace UI
