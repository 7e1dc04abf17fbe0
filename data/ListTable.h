#pragma once
// One archive list as a table of texts: its title, its header and the cells of row r, made when
// asked. The window's grids and every export format show a list through this, so the
// channel, the coefficient and the texts of a list are decided here and nowhere else.

#include "Archive.h"
#include "CellFormats.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

namespace cell {

// A list's channel 0..3; the coefficient of that channel scales every value of the list.
constexpr int listChannel(int listIndex) {
    return listIndex % ChannelCount;
}
constexpr int listKind(int listIndex) {
    return listIndex / ChannelCount;
}

class ListTable {
public:
    // A copy of the list's records, for a view that must not change when the store does.
    static ListTable copyOf(const TArchive& archive, const TSettingsBlock& settings, int listIndex,
                            const QLocale& locale);
    // The list's records moved out of the archive, for an export that needs them no more.
    static ListTable takeFrom(TArchive& archive, const TSettingsBlock& settings, int listIndex,
                              const QLocale& locale);

    int listIndex() const { return List; }
    int channel() const { return listChannel(List); }
    int kind() const { return listKind(List); }
    float coefficient() const { return Coefficient; }
    bool daily() const { return IsDailyList(List); }

    // "Выходы за допуск / Канал 2 - 220 В" for list 5.
    QString title() const;
    QStringList header() const;
    int columnCount() const { return daily() ? 5 : 3; }
    std::size_t rowCount() const { return daily() ? Days.size() : Events.size(); }
    void appendCell(QString& out, std::size_t row, int column) const;
    QStringList row(std::size_t row) const;

    // The record of a row, of an event list or of a daily list.
    const TIntArch& event(std::size_t row) const { return Events[row]; }
    const TExtArch& day(std::size_t row) const { return Days[row]; }

    // The cells of one record, as the columns of its list.
    static void appendEventCell(QString& out, const TIntArch& record, int column, float coefficient,
                                const CellFormats& formats);
    static void appendDailyCell(QString& out, const TExtArch& record, int column, float coefficient,
                                const CellFormats& formats);

private:
    ListTable(int listIndex, const TSettingsBlock& settings, const QLocale& locale);

    int List;
    float Coefficient;
    CellFormats Formats;
    std::vector<TIntArch> Events;
    std::vector<TExtArch> Days;
};

} // namespace cell
