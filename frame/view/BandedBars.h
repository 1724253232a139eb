// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace modelview {

// Fusion, drawing a scroll bar a band of rows at a time, for the reason a
// section draws its frame so: the bar's groove and handle are fills as tall as
// the bar, each handed to the raster engine's threads. The style sets clips of
// its own, so that each band is drawn into a picture of its own and laid in
// place.
class BandedBars final : public QProxyStyle {
public:
    BandedBars() : QProxyStyle(QStringLiteral("fusion")) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

}  // namespace modelview
