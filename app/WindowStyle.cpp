/*
 * Answers one style hint and three toolbar metrics with 0 and hands the rest to TApplicationStyle.
 */
#include "WindowStyle.h"

int TWindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup)
        return 0;
    return TApplicationStyle::styleHint(hint, option, widget, returnData);
}

int TWindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    switch (metric) {
    case PM_ToolBarFrameWidth:
    case PM_ToolBarItemMargin:
    case PM_ToolBarItemSpacing:
        return 0;
    // Other metrics must reach the base: 0 for them would collapse sizes unrelated to toolbars.
    default:
        return TApplicationStyle::pixelMetric(metric, option, widget);
    }
}
