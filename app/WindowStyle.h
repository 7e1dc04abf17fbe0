#pragma once
// The few places where the style in use lays out a control otherwise than the window was
// designed: given to those controls only, which it draws as the program's style does.

#include "ApplicationStyle.h"

class TWindowStyle : public TApplicationStyle {
public:
    using TApplicationStyle::TApplicationStyle;

    // A drop-down list that cannot be edited opens as a list of at most its visible items,
    // not as a menu over the whole screen.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    // Toolbar items sit side by side from the left edge: no frame, margin or spacing.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};
