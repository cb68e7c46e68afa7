// The reader program's packages (workbooks, word-processor templates): every XML part is read through
// one bounded reading, so a part nested past the bound is refused with that reason whichever part it is
// (the template's settings once ran the reader out of stack); a workbook whose texts all stand in their
// cells (inline strings, no shared strings) is a workbook.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/docx_template.h"
#include "reader/workbook_reader.h"
#include "support/test_support.h"
#include "write_package.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

/// Elements nested 20,000 deep (of the prefix given, declared by the part's root).
QByteArray deep(const QByteArray& Tag) {
    // All opening tags are closed again, so the XML is well formed and its depth is the reason
    // left to refuse it.
    return QByteArray("<" + Tag + ">").repeated(20000) + QByteArray("</" + Tag + ">").repeated(20000);
}

// Builds a package in a temporary folder and returns its bytes, which outlive the folder. Base is
// handed on to WritePackage; the template test gives the shipped document there. The checks are
// EXPECT because gtest's ASSERT macros need a function returning void; after a failed write the
// result is empty, which the callers test for.
QByteArray packageBytes(const QList<QPair<QString, QByteArray>>& Parts, const QString& Base = QString()) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("paket.zip"));
    if (!WritePackage(file, Parts, Base)) return {};
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(PackageParts, AWorkbookOfInlineTextsIsReadAndAPartNestedTooDeepIsRefusedWithItsReason) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // C1 holds two text runs that must be joined to "Kies, sandig", and &amp; must come out as a
    // plain ampersand. No cell points to a shared string.
    const QByteArray inlineSheet =
        head + "<worksheet" + ns + "><sheetData>" +
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nr.</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Tiefe</t>"
        "</is></c><c r=\"C1\" t=\"inlineStr\"><is><r><t>Kies, </t></r><r><t>sandig</t></r></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>0.3</v></c>"
        "<c r=\"C2\" t=\"inlineStr\"><is><t>Grün &amp; nass</t></is></c></row></sheetData></worksheet>";
    // The cell points to shared string 0, so the workbook depends on the part that is nested too
    // deep.
    const QByteArray sharedSheet = head + "<worksheet" + ns +
                                   "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
    // Part matters just for the refused cases. The number cell is expected as FloatToStr(0.3), so
    // the row follows the default decimal mark instead of fixing one.
    const struct {
        const char* What;
        QList<QPair<QString, QByteArray>> Parts;
        QList<QStringList> Rows; // empty: refused
        const char* Part;
    } cases[] = {
        {"texts in their cells",
         {{"xl/worksheets/sheet1.xml", inlineSheet}},
         {{"Nr.", "Tiefe", "Kies, sandig"}, {"1", FloatToStr(0.3), "Grün & nass"}},
         ""},
        {"shared strings nested too deep",
         {{"xl/sharedStrings.xml", head + "<sst" + ns + "><si>" + deep("r") + "</si></sst>"},
          {"xl/worksheets/sheet1.xml", sharedSheet}},
         {},
         "xl/sharedStrings.xml"},
        {"a sheet nested too deep",
         {{"xl/worksheets/sheet1.xml", head + "<worksheet" + ns + "><sheetData>" + deep("row") + "</sheetData></worksheet>"}},
         {},
         "xl/worksheets/sheet1.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray bytes = packageBytes(c.Parts);
        ASSERT_FALSE(bytes.isEmpty());
        if (!c.Rows.isEmpty()) {
            EXPECT_EQ(reader::ParseXlsxWorkbook(bytes, QStringLiteral("tabelle.xlsx")), c.Rows);
            continue;
        }
        try {
            reader::ParseXlsxWorkbook(bytes, QStringLiteral("tabelle.xlsx"));
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const EFOpenError& e) {
            // The message must begin with the name handed in and the part at fault, so a refusal
            // of some other part would not pass. The depth limit follows somewhere behind it.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Datei tabelle.xlsx kann nicht als Excel-Datei gelesen "
                                                              "werden: Teil %1:")
                                                   .arg(QLatin1String(c.Part))))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("tiefer als 256 Ebenen verschachtelt")))
                << e.Message().toStdString();
        }
    }
}

// Nests one part of the shipped template too deep and sends it down both ways a template is read:
// listing its bookmarks and filling its fields. The document part is read on both ways and refused
// on both. The settings part must not disturb the listing and is refused when filling.
TEST(PackageParts, ATemplatePartNestedTooDeepIsRefusedWithItsReason) {
    const QString shipped = QStringLiteral(KV_DATA_DIR "/Kopfblatt ISO 22475.docx");
    const QByteArray ns = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const struct {
        const char* Part;
        QByteArray Xml;
        bool ReadForBookmarks; // the settings are read only to fill the template
    } cases[] = {
        {"word/settings.xml", "<w:settings" + ns + ">" + deep("w:a") + "</w:settings>", false},
        {"word/document.xml", "<w:document" + ns + "><w:body>" + deep("w:p") + "</w:body></w:document>", true},
    };
    const QString name = QStringLiteral("Kopfblatt.docx");
    // Just %1 is left open here, for the part of each case; the template's name stands in the text
    // already.
    const QString said = QStringLiteral("Die Vorlage \"Kopfblatt.docx\" kann nicht gelesen werden. Teil %1: ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Part);
        const QByteArray docx = packageBytes({{QString::fromLatin1(c.Part), c.Xml}}, shipped);
        ASSERT_FALSE(docx.isEmpty());
        // The filling way takes its whole input as records: one field with its value, then the
        // template, then the closing "end" line. Base64 turns the binary package into plain text
        // for its record.
        const QByteArray input =
            ForeignRecord({QStringLiteral("field"), QStringLiteral("Objekt"), QStringLiteral("x"), QStringLiteral("0")}) +
            ForeignRecord({QStringLiteral("template"), QString::fromLatin1(docx.toBase64())}) + "end\n";
        for (const bool fill : {false, true}) {
            // The settings case expects success here: if the listing began to read that part, the
            // deep nesting would throw.
            if (!fill && !c.ReadForBookmarks) {
                EXPECT_NO_THROW(reader::TemplateBookmarkRecords(docx, name));
                continue;
            }
            try {
                if (fill)
                    reader::FilledTemplateRecords(input, name);
                else
                    reader::TemplateBookmarkRecords(docx, name);
                ADD_FAILURE() << "read";
            } catch (const EReadError& e) {
                // A refused template raises EReadError, whereas the workbook reader above raises
                // EFOpenError.
                EXPECT_TRUE(e.Message().startsWith(said.arg(QLatin1String(c.Part)))) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("tiefer als 256 Ebenen verschachtelt")))
                    << e.Message().toStdString();
            }
        }
    }
}
