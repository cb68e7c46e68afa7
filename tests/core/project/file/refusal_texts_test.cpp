// Refusals reach the user in German, in words the user can act on: the XML reader's reasons, a number
// attribute that is no number (with the field's own bounds, a decimal comma, no exponent), the lines of
// the settings file that cannot be read, a path setting naming a pipe (with what stands there, not "not
// found") and the KML export of coordinates it cannot convert (the systems by their names).

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/geodesy/geodesy.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace kv;

namespace {

void writeFile(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

/// The messages shown while Run runs, and the message of what it raised.
QStringList saidBy(const std::function<void()>& Run) {
    auto messages = std::make_unique<THeadlessMessages>();
    THeadlessMessages* said = messages.get();
    auto previous = SetMessageService(std::move(messages));
    QStringList texts;
    try {
        Run();
    } catch (const Exception& e) {
        texts << e.Message();
    }
    texts = said->Texts + texts;
    SetMessageService(std::move(previous));
    return texts;
}

/// A project of one borehole with one layer, exported as XML.
QByteArray exportedXml(const QString& Folder) {
    TProject p;
    TProfil* b = p.CreateNewBoreHole();
    b->Layers()->Add(new TLayer(b->Scale(), 0, 1.2));
    const QString file = Folder + "/export.xml";
    SaveToXML(p, file);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList importedXml(const QString& Folder, const QByteArray& Xml) {
    const QString file = Folder + "/import.xml";
    writeFile(file, Xml);
    return saidBy([&] {
        TProject p;
        ImportXMLFile(p, file);
    });
}

} // namespace

TEST(RefusalTexts, EachRefusalIsGermanAndSaysWhatTheUserCanDo) {
    ResetSettingsVariables();
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QByteArray xml = exportedXml(folder);
    ASSERT_TRUE(xml.contains("BottomDepth=\"")) << xml.toStdString();
    const QString fifo = folder + "/woerter.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        const char* What;
        std::function<QStringList()> Run;
        QStringList Wanted;   ///< each in one of the texts
        QStringList Unwanted; ///< none in any
    } cases[] = {
        {"XML-Dokument, das mitten im Element endet",
         [&] { return importedXml(folder, xml.left(xml.indexOf("</Layers>"))); },
         {"Das Dokument endet vorzeitig"},
         {"Premature"}},
        {"Schichttiefe, die keine Zahl ist",
         [&] {
             QByteArray bad = xml;
             const qsizetype at = bad.indexOf("BottomDepth=\"") + 13;
             bad.replace(at, bad.indexOf('"', at) - at, "tief");
             return importedXml(folder, bad);
         },
         {"'tief' ist kein gültiger Wert für BottomDepth: erwartet wird eine Zahl zwischen 0 und 15000 m"},
         {"E308", "1.797", "-1,797"}},
        {"Zeile der Einstellungsdatei, die nicht gelesen werden kann",
         [&] {
             const QString file = folder + "/registry.reg";
             writeFile(file, "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\Program]\n"
                             "\"DefaultScale\"=dword:00000064\n"
                             "Massstab ist hundert\n");
             auto previous = SetRegistryStore(TRegistryStore::CreateFile(file));
             TInitInfo info(RegistryKey);
             info.ReadFromfile();
             SetRegistryStore(previous);
             return TakeSettingNotes();
         },
         {"Zeile 5 (\"Massstab ist hundert\") kann nicht gelesen werden und wird übergangen.",
          "registry.reg.bak\" aufbewahrt"},
         {}},
        {"Einstellung, die eine Pipe als Wortliste nennt",
         [&] {
             const QString words = WordListFile;
             WordListFile = fifo;
             const QStringList said = saidBy([] {
                 TTVParser parser;
                 LoadParserFiles(parser);
             });
             WordListFile = words;
             return said.mid(0, 1);
         },
         {"Pipe"},
         {"nicht gefunden"}},
        {"KML-Export von UTM-Koordinaten aus Gauß-Krüger",
         [] {
             TGeoConverter converter(2, 1);
             double lon = 0, lat = 0;
             EXPECT_FALSE(converter.Convert(32512345.5, 5403210, lon, lat));
             return QStringList{converter.ErrorText()};
         },
         {"Gauß-Krüger (3° Streifen)", "Bezugssystem PD", "32512345,50", "UTM"},
         {"Koordinatensystem 2", "Bezugssystem 1 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList texts = c.Run();
        const QString all = texts.join(u'\n');
        if (texts.isEmpty()) {
            ADD_FAILURE() << "nothing said";
            continue;
        }
        for (const QString& w : c.Wanted)
            EXPECT_TRUE(all.contains(w)) << "wanted: " << w.toStdString() << "\nsaid: " << all.toStdString();
        for (const QString& u : c.Unwanted)
            EXPECT_FALSE(all.contains(u)) << "unwanted: " << u.toStdString() << "\nsaid: " << all.toStdString();
    }
}
