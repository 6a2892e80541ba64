#pragma once

#include "ui/widgets/ImageView.h"

namespace UI
{

// The border picture beside a letter-boxed level: drawn with its own alpha alone, whatever its parents'.
class LetterBoxView : public ImageView
{
public:
    void Draw(gr::Context* context, UIRect screenRect) override;

    // Puts the bars against the inner edges of the letter-box frame, their y unchanged.
    static void PlaceBesideFrame(LetterBoxView& left, LetterBoxView& right);
};

} // namespace UI
