// One table source: the window's grids, the tool's tsv and the tool's json show the same texts
// for every list of a demo read, under Russian and American regional formats.
#include "WindowFixture.h"

#include "data/ListTable.h"
#include "sim/SimDevice.h"
#include "tests/cli/ToolProcess.h"
#include "tests/data/StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The store after a whole-device read of the demo device: the five replies decoded in turn.
void readDemo(TQV& store) {
    const sim::ScenarioData demo = sim::scenarioData(sim::Scenario::Demo);
    for (const uint8_t kind : {rkSettings, rkDaily, rkExcursionValues, rkExcursions, rkDips}) {
        // The reply is built from the scenario and put into the store as a successful one, so no
        // serial line takes part.
        teststore::putReply(store, TComDriver::ResultOk,
                            sim::replyBlock(demo, TQV::CommandTable[kind]));
        // DecodeReply takes no argument. Kind has to name the block just put in before the call,
        // or the bytes would be decoded as another kind.
        store.Kind = kind;
        store.DecodeReply();
    }
}

using Table = std::vector<QStringList>; // the header row, then the data rows

// What the view paints: the model's header and display texts.
Table gridTable(const TStringGrid& grid) {
    // Reads the model behind the view and not the grid's own Cells, so the texts are those given
    // for display. The model counts data rows only: its row 0 lands at index 1 of the result,
    // after the header.
    const QAbstractItemModel* model = grid.View()->model();
    Table table;
    QStringList header;
    for (int c = 0; c < grid.ColCount(); ++c)
        header << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    table.push_back(header);
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << model->data(model->index(r, c), Qt::DisplayRole).toString();
        table.push_back(row);
    }
    return table;
}

// Title line, header, rows; an empty line between the tables.
std::vector<std::pair<QString, Table>> tsvTables(const QByteArray& tsv) {
    // Splits the text back into tables. For example, "T", "A tab B" and "1 tab 2" on three lines
    // give the title T and the rows {A, B} and {1, 2}.
    std::vector<std::pair<QString, Table>> tables;
    for (const QString& block : QString::fromUtf8(tsv).split(QStringLiteral("\n\n"))) {
        // The last block may end with a line break, and skipping empty parts keeps that from
        // becoming an extra row.
        QStringList lines = block.split(u'\n', Qt::SkipEmptyParts);
        std::pair<QString, Table> table{lines.takeFirst(), {}};
        // The split at tabs keeps empty parts, so an empty cell still holds its column.
        for (const QString& line : lines)
            table.second.push_back(line.split(u'\t'));
        tables.push_back(table);
    }
    return tables;
}

// Brings the JSON into the same form as tsvTables: a title, then the header as row 0, then the
// cells of each record. A missing key reads as an empty array or text, so a wrong shape appears as
// a failed comparison and not as a crash.
std::vector<std::pair<QString, Table>> jsonTables(const QByteArray& json) {
    std::vector<std::pair<QString, Table>> tables;
    const QJsonArray lists =
        QJsonDocument::fromJson(json).object()[QStringLiteral("lists")].toArray();
    for (const QJsonValue value : lists) {
        const QJsonObject list = value.toObject();
        Table table;
        QStringList header;
        for (const QJsonValue text : list[QStringLiteral("header")].toArray())
            header << text.toString();
        table.push_back(header);
        for (const QJsonValue record : list[QStringLiteral("records")].toArray()) {
            QStringList row;
            for (const QJsonValue text : record.toObject()[QStringLiteral("cells")].toArray())
                row << text.toString();
            table.push_back(row);
        }
        tables.emplace_back(list[QStringLiteral("title")].toString(), table);
    }
    return tables;
}

class TableSources : public WindowTest {};

TEST_F(TableSources, GridTsvAndJsonShowTheSameTextsForEveryList) {
    // The window shows this store while the tool reads the file saved from it, so all three
    // outputs start from the same records.
    readDemo(*form->Store);
    const QString file = configDir.filePath(QStringLiteral("demo.qv"));
    ASSERT_TRUE(form->Store->SaveToFile(file));
    showWindow();

    for (const char* name : {"ru_RU", "en_US"}) {
        SCOPED_TRACE(name);
        const QString locale = QString::fromLatin1(name) + QStringLiteral(".UTF-8");
        // No format is given here, and the output is read as tsv, while the second run asks for
        // json by name.
        const ToolRun tsv = runTool({QStringLiteral("export"), file}, locale);
        const ToolRun json =
            runTool({QStringLiteral("export"), file, QStringLiteral("--format=json")}, locale);
        ASSERT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
        ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
        const auto fromTsv = tsvTables(tsv.out);
        const auto fromJson = jsonTables(json.out);
        // Both sizes are checked before the loop, which indexes the two results by list number.
        ASSERT_EQ(fromTsv.size(), std::size_t(ListCount));
        ASSERT_EQ(fromJson.size(), std::size_t(ListCount));

        // The window gets the same regional format as the two tool runs, since dates and numbers
        // are compared as text.
        form->Locale = QLocale(QString::fromLatin1(name));
        std::size_t records = 0;
        for (int list = 0; list < ListCount; ++list) {
            SCOPED_TRACE(list);
            // On view, as the operator reads it; shown again for the new locale.
            form->glPageControl1->setCurrentIndex(list / ChannelCount);
            // Lists are numbered page by page: the quotient by ChannelCount is the page and the
            // remainder is the channel's tab on it.
            form->Pages[std::size_t(list / ChannelCount)]->setCurrentIndex(list % ChannelCount);
            // Called directly, so the grid is filled again even where the tab was already the
            // current one and no change is signalled.
            form->ArchiveSheetShow(form->Sheets[list]);
            ASSERT_TRUE(form->Grids[list]->isVisible());
            Table grid = gridTable(*form->Grids[list]);
            const auto& [tsvTitle, tsvRows] = fromTsv[std::size_t(list)];
            const auto& [jsonTitle, jsonRows] = fromJson[std::size_t(list)];
            EXPECT_EQ(tsvTitle, jsonTitle);
            // The title is made from empty data, so it can depend only on the list number and the
            // locale.
            EXPECT_EQ(tsvTitle, cell::ListTable::copyOf({}, {}, list, form->Locale).title());
            // The grid keeps a blank row under the header of an empty list, and the tool writes
            // none. Once its two rows and the blank texts are checked, the blank one is dropped so
            // that the header alone is compared.
            if (form->Store->Archive.Count(list) == 0) {
                EXPECT_EQ(grid.size(), 2u);
                EXPECT_EQ(grid.back(), QStringList(grid.front().size(), QString()))
                    << "an empty list shows one blank row";
                grid.pop_back();
            }
            EXPECT_EQ(grid, tsvRows);
            EXPECT_EQ(grid, jsonRows);
            // Leaves out the header. gridTable puts in a header row each time, so the subtraction
            // cannot go below zero.
            records += grid.size() - 1;
        }
        // Without this, lists that are all empty would agree and the test would prove little.
        EXPECT_GT(records, std::size_t(100)) << "the demo fills the lists";
    }
}

} // namespace
