/*
 * Grades a dip by depth and by duration and supplies the caption of each class. Class enumerators
 * double as array indices here, so their order must match the edge table and both caption arrays.
 */
#include "DipBands.h"

namespace {

// Lower edges of the classes From90Up .. From40To5, in percent.
constexpr std::array<double, DipBandCount - 1> lowerEdge{90, 80, 70, 40, 5};

} // namespace

double nominalVolts(int channel) {
    // The mask maps any int to 0..3, so 5 reads channel 1.
    return device::Channels[static_cast<std::size_t>(channel & 3)].nominalVolts;
}

// Edges are tried from the highest down and the first one reached wins: 176 V of 220 V gives
// 17600, below 19800 but equal to 80 * 220, hence From90To80.
DipBand dipBand(double residualVolts, double nominal) {
    // volts * 100 against edge * nominal, so an edge hit exactly is not lost to a division.
    for (std::size_t band = 0; band < lowerEdge.size(); ++band)
        if (residualVolts * 100.0 >= lowerEdge[band] * nominal)
            return static_cast<DipBand>(band);
    return DipBand::Below5;
}

double percentOfNominal(double volts, double nominal) {
    return volts * 100.0 / nominal;
}

DipDuration dipDuration(long long seconds) {
    // A negative difference also lands here. NoBackIn is not returned by this function, so the
    // caller has to assign it.
    if (seconds < 1)
        return DipDuration::Under1s;
    if (seconds <= 5)
        return DipDuration::From1To5s;
    if (seconds <= 60)
        return DipDuration::From5To60s;
    return DipDuration::Over60s;
}

QString dipBandCaption(DipBand band) {
    static const std::array<QString, DipBandCount> captions{
        QStringLiteral("90 % и выше"), QStringLiteral("90–80 %"), QStringLiteral("80–70 %"),
        QStringLiteral("70–40 %"),     QStringLiteral("40–5 %"),  QStringLiteral("ниже 5 %")};
    return captions[static_cast<std::size_t>(band)];
}

QString dipDurationCaption(DipDuration duration) {
    static const std::array<QString, DipDurationCount> captions{
        QStringLiteral("менее 1 с"), QStringLiteral("1–5 с"), QStringLiteral("5–60 с"),
        QStringLiteral("более 60 с"), QStringLiteral("без «Вход в допуск»")};
    return captions[static_cast<std::size_t>(duration)];
}
