// The automation server as a client sees it: this program runs on a private session bus
// (dbus-run-session, see tests/CMakeLists.txt) whose service folder holds the program's D-Bus service
// file, so the first call to de.terravon.KoralVist starts the real program hidden, by activation. The
// client fills a project, saves it and exports pictures; the saved file is then read back through the
// program's own reader.
#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/project/project.h"
#include "support/dxf_check.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString Service = QStringLiteral("de.terravon.KoralVist");
const QString Prefix = QStringLiteral("de.terravon.KoralVist.");

QString S(const QDBusMessage& M) {
    return M.errorName() + QStringLiteral(": ") + M.errorMessage();
}

/// A client of the automation server on the session bus.
class Client {
public:
    Client() : Bus(QDBusConnection::sessionBus()) {}

    QDBusConnection Bus;

    QDBusMessage Call(const QString& Path, const QString& Iface, const QString& Method, const QVariantList& Args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, Prefix + Iface, Method);
        m.setArguments(Args);
        return Bus.call(m, QDBus::Block, 60000);
    }
    /// A call that must succeed; its first result (invalid without one).
    QVariant Ok(const QString& Path, const QString& Iface, const QString& Method, const QVariantList& Args = {}) {
        const QDBusMessage r = Call(Path, Iface, Method, Args);
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << Method.toStdString() << " " << S(r).toStdString();
        return r.arguments().isEmpty() ? QVariant() : r.arguments().first();
    }
    QString Obj(const QString& Path, const QString& Iface, const QString& Method, const QVariantList& Args = {}) {
        return Ok(Path, Iface, Method, Args).value<QDBusObjectPath>().path();
    }
    /// The error name of a call that must fail.
    QString Err(const QString& Path, const QString& Iface, const QString& Method, const QVariantList& Args = {}) {
        const QDBusMessage r = Call(Path, Iface, Method, Args);
        EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << Method.toStdString();
        return r.errorName();
    }
    QDBusMessage GetMsg(const QString& Path, const QString& Iface, const QString& Name) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
        m << Prefix + Iface << Name;
        return Bus.call(m, QDBus::Block, 60000);
    }
    QVariant Get(const QString& Path, const QString& Iface, const QString& Name) {
        const QDBusMessage r = GetMsg(Path, Iface, Name);
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << Name.toStdString() << " " << S(r).toStdString();
        if (r.arguments().isEmpty()) return {};
        const QVariant v = r.arguments().first().value<QDBusVariant>().variant();
        if (v.canConvert<QDBusObjectPath>() && v.metaType() == QMetaType::fromType<QDBusObjectPath>())
            return v.value<QDBusObjectPath>().path();
        return v;
    }
    QDBusMessage SetMsg(const QString& Path, const QString& Iface, const QString& Name, const QVariant& Value) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Set"));
        m << Prefix + Iface << Name << QVariant::fromValue(QDBusVariant(Value));
        return Bus.call(m, QDBus::Block, 60000);
    }
    void Set(const QString& Path, const QString& Iface, const QString& Name, const QVariant& Value) {
        const QDBusMessage r = SetMsg(Path, Iface, Name, Value);
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << Name.toStdString() << " " << S(r).toStdString();
    }
    QString Introspect(const QString& Path) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                        QStringLiteral("Introspect"));
        const QDBusMessage r = Bus.call(m, QDBus::Block, 60000);
        return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
    }
    bool Running() { return Bus.interface()->isServiceRegistered(Service); }
    /// The process id of the running program; 0 when none runs.
    uint Pid() { return Running() ? Bus.interface()->servicePid(Service).value() : 0; }
    /// Ends the program (Release) and waits until its name is gone.
    void Release() {
        if (!Running()) return;
        Ok(QStringLiteral("/de/terravon/KoralVist/App"), QStringLiteral("IKVApp"), QStringLiteral("Release"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Running(); }, 120000))
            << "the program did not end after Release";
    }
};

class Automation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(C.Bus.isConnected()) << "no session bus: the test runs under dbus-run-session";
        // the program started by the bus uses the test's own data folder and settings file
        QDBusMessage env = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QMap<QString, QString> vars;
        for (const char* name : {"KV_DATA_FOLDER", "KV_REGISTRY_FILE", "QT_QPA_PLATFORM", "ASAN_OPTIONS",
                                 "LSAN_OPTIONS", "UBSAN_OPTIONS", "LC_ALL"})
            vars.insert(QString::fromLatin1(name), QString::fromLocal8Bit(qgetenv(name)));
        // the sanitizers' reports of the program (a leak found when it ends) go to a file the test reads
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            vars[QString::fromLatin1(name)] += QStringLiteral(":log_path=") + Dir.filePath(QStringLiteral("sanitizer"));
        env << QVariant::fromValue(vars);
        const QDBusMessage r = C.Bus.call(env);
        ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << S(r).toStdString();
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override {
        const uint pid = C.Pid();
        C.Release();
        if (pid == 0) return;
        // once the program has ended, nothing was reported by the sanitizers of the test build
        EXPECT_TRUE(QTest::qWaitFor([pid] { return !Alive(pid); }, 120000)) << "the program did not end";
        for (const QString& name : QDir(Dir.path()).entryList({QStringLiteral("sanitizer*")}, QDir::Files)) {
            QFile f(Dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            ADD_FAILURE() << "the program started by the bus reported:\n" << f.readAll().toStdString();
        }
    }
    /// Whether the process runs (a zombie does not).
    static bool Alive(uint Pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const int i = line.lastIndexOf(')');
        return i >= 0 && line.size() > i + 2 && line[i + 2] != 'Z';
    }

    Client C;
    QTemporaryDir Dir;
    const QString App = QStringLiteral("/de/terravon/KoralVist/App");
};

/// Layers of a borehole as the client gives them.
struct TLayerSpec {
    double Depth;
    const char* Description;
    int MST1;
};

TEST_F(Automation, FillsAProjectSavesItAndTheFileHoldsExactlyThat) {
    // the first call starts the program
    const QString doc = C.Obj(App, "IKVApp", "CreateDoc");
    ASSERT_TRUE(doc.startsWith("/de/terravon/KoralVist/Doc/")) << doc.toStdString();
    EXPECT_EQ(C.Get(App, "IKVApp", "Document").toString(), doc);

    // a new project has nowhere to go yet: Save refuses, no dialog
    EXPECT_EQ(C.Err(doc, "IKVDoc", "Save"), "de.terravon.KoralVist.Error.Failed");

    C.Set(doc, "IKVDoc", "ProjectName", "Umgehung Nord");
    C.Set(doc, "IKVDoc", "Clientname", "Stadt Lindau");
    C.Set(doc, "IKVDoc", "Author", "K. Brenner");
    C.Set(doc, "IKVDoc", "DateText", "12.03.2026");
    C.Set(doc, "IKVDoc", "ProjectNo", "AZ 7/26");
    C.Set(doc, "IKVDoc", "ReportNo", "B-112");
    C.Set(doc, "IKVDoc", "Enclosure", "Anlage 3");
    // the view by its documented number: 2 is the layer table
    C.Set(doc, "IKVDoc", "Viewmode", 2);
    EXPECT_EQ(C.Get(doc, "IKVDoc", "Viewmode").toInt(), 2);
    C.Set(doc, "IKVDoc", "Viewmode", 0);
    EXPECT_EQ(C.SetMsg(doc, "IKVDoc", "Viewmode", 8).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");

    // the new project's own borehole goes; two boreholes are added
    ASSERT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 1);
    const QString first = C.Obj(doc, "IKVDoc", "Boreholes", {0});
    const QString b1 = C.Obj(doc, "IKVDoc", "CreateBorehole");
    const QString b2 = C.Obj(doc, "IKVDoc", "CreateBorehole");
    EXPECT_EQ(C.Get(b1, "IKVBorehole", "DateText").toString(), "12.03.2026");
    C.Ok(doc, "IKVDoc", "DeleteBorehole", {0});
    EXPECT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 2);
    // the deleted borehole answers with an error, the others still answer
    EXPECT_EQ(C.GetMsg(first, "IKVBorehole", "Name").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.Err(first, "IKVBorehole", "CreateLayer"), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.Obj(doc, "IKVDoc", "Boreholes", {0}), b1);

    const std::vector<TLayerSpec> layers1 = {{0.8, "Mutterboden", 0}, {2.5, "Schluff, tonig", 0}, {6.0, "Kies, sandig", 0}};
    const std::vector<TLayerSpec> layers2 = {{1.2, "Auffüllung", 0}, {4.0, "Sand", 0}};
    auto fill = [&](const QString& B, const char* Name, double X, const std::vector<TLayerSpec>& Layers) {
        C.Set(B, "IKVBorehole", "Name", Name);
        C.Set(B, "IKVBorehole", "X", X);
        C.Set(B, "IKVBorehole", "Y", 5310.25);
        C.Set(B, "IKVBorehole", "MSL", 402.5);
        C.Set(B, "IKVBorehole", "Scale", 50);
        C.Set(B, "IKVBorehole", "XPos", 40);
        for (const TLayerSpec& l : Layers) {
            const QString layer = C.Obj(B, "IKVBorehole", "CreateLayer");
            C.Set(layer, "IKVLayer", "Depth", l.Depth);
            C.Set(layer, "IKVLayer", "Description", QString::fromUtf8(l.Description));
            C.Set(layer, "IKVLayer", "SoilGroup", "GW");
        }
    };
    fill(b1, "BK 1", 1000.5, layers1);
    // patterns from a description, a unit of the default stratigraphy by its abbreviation
    const QString probe = C.Obj(b1, "IKVBorehole", "Layers", {2});
    C.Ok(probe, "IKVLayer", "TextToGraphic", {QStringLiteral("G")});
    EXPECT_GT(C.Get(probe, "IKVLayer", "MST1").toInt(), 0);
    EXPECT_EQ(C.Ok(b1, "IKVBorehole", "StratFromAb", {QStringLiteral("qh")}).toString(), QString::fromUtf8("Holozän"));
    fill(b2, "BK 2", 1040.0, layers2);
    EXPECT_EQ(C.Get(b1, "IKVBorehole", "XPos").toInt(), 40);
    EXPECT_EQ(C.Get(b1, "IKVBorehole", "LayerCount").toInt(), 3);
    EXPECT_EQ(C.SetMsg(b1, "IKVBorehole", "Scale", 0).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");

    // a layer added and deleted again: its object is gone
    const QString extra = C.Obj(b2, "IKVBorehole", "CreateLayer");
    C.Ok(b2, "IKVBorehole", "DeleteLayer", {2});
    EXPECT_EQ(C.SetMsg(extra, "IKVLayer", "Depth", 9.0).errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.Get(b2, "IKVBorehole", "LayerCount").toInt(), 2);

    // one symbol of every class beside the log of BK 1 (0 water level ... 11 weathering)
    for (int k = 0; k <= 11; ++k) {
        const QString s = C.Obj(b1, "IKVBorehole", "CreateSymbol", {k});
        EXPECT_EQ(C.Get(s, "IKVSymbol", "ClassIndex").toInt(), k);
    }
    EXPECT_EQ(C.Get(b1, "IKVBorehole", "SymbolCount").toInt(), 12);
    // the classes of the well installation are made by the well
    EXPECT_EQ(C.Err(b1, "IKVBorehole", "CreateSymbol", {12}), "org.freedesktop.DBus.Error.InvalidArgs");
    // a symbol added and deleted: its object is gone
    const QString gone = C.Obj(b2, "IKVBorehole", "CreateSymbol", {0});
    C.Ok(b2, "IKVBorehole", "DeleteSymbol", {0});
    EXPECT_EQ(C.GetMsg(gone, "IKVSymbol", "Depth").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");

    // labels: entries 0..10; others are out of range, as every index is
    C.Ok(b1, "IKVBorehole", "SetLabels", {3, true});
    EXPECT_TRUE(C.Ok(b1, "IKVBorehole", "Labels", {3}).toBool());
    for (int i : {11, -1}) {
        EXPECT_EQ(C.Err(b1, "IKVBorehole", "Labels", {i}), "de.terravon.KoralVist.Error.IndexOutOfRange");
        EXPECT_EQ(C.Err(b1, "IKVBorehole", "SetLabels", {i, true}),
                  "de.terravon.KoralVist.Error.IndexOutOfRange");
    }

    // depths, altitudes and coordinates that are no finite number or absurdly far are refused, naming
    // the property, and the value stays
    const QString symbol = C.Obj(b1, "IKVBorehole", "Symbols", {0});
    const double east = C.Get(b1, "IKVBorehole", "East").toDouble();
    for (double bad : {qQNaN(), qInf(), -qInf(), 1e308}) {
        for (const char* name : {"East", "North", "X", "MSL", "SiteAltitude"}) {
            const QDBusMessage r = C.SetMsg(b1, "IKVBorehole", name, bad);
            EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << name;
            EXPECT_TRUE(S(r).contains(QLatin1String(name))) << S(r).toStdString();
        }
        EXPECT_EQ(C.SetMsg(probe, "IKVLayer", "Depth", bad).errorName(),
                  "org.freedesktop.DBus.Error.InvalidArgs");
        EXPECT_EQ(C.SetMsg(symbol, "IKVSymbol", "SndDepth", bad).errorName(),
                  "org.freedesktop.DBus.Error.InvalidArgs");
    }
    EXPECT_EQ(C.Get(b1, "IKVBorehole", "East").toDouble(), east);

    // the well of BK 1: a hole section, a filling, the elements of classes 12 to 14, a water level and
    // a free text; a well head (15) is not made by the well
    const QString well = C.Get(b1, "IKVBorehole", "Well").toString();
    ASSERT_TRUE(well.startsWith("/de/terravon/KoralVist/Well/")) << well.toStdString();
    C.Set(well, "IKVWell", "Name", "GWM 1");
    C.Set(well, "IKVWell", "HorizontalScale", 20);
    C.Set(well, "IKVWell", "DepthVisible", true);
    const QString section = C.Obj(well, "IKVWell", "CreateSection");
    C.Set(section, "IKVSymbol", "Depth", 6.0);
    C.Set(section, "IKVSymbol", "Diameter", 324);
    const QString filling = C.Obj(well, "IKVWell", "CreateFilling");
    C.Set(filling, "IKVSymbol", "Text", "Filterkies 2/8");
    std::vector<int> casingClasses = {12, 13, 14, 0, 5};
    for (int k : casingClasses) {
        const QString e = C.Obj(well, "IKVWell", "CreateCasing", {k});
        EXPECT_EQ(C.Get(e, "IKVSymbol", "ClassIndex").toInt(), k);
        if (k == 12) {
            C.Set(e, "IKVSymbol", "Text", "DN 125 Vollrohr");
            C.Set(e, "IKVSymbol", "Diameter", 125);
            EXPECT_TRUE(C.Get(e, "IKVSymbol", "TopLine").toBool());
        }
        if (k == 0) {
            // a water level is no pipe
            EXPECT_TRUE(C.Get(e, "IKVSymbol", "Centred").toBool());
            EXPECT_EQ(C.Get(e, "IKVSymbol", "Color").toInt(), 0);
        }
    }
    EXPECT_EQ(C.Err(well, "IKVWell", "CreateCasing", {15}), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(C.Get(well, "IKVWell", "CasingCount").toInt(), 5);

    // indexes outside a list are errors, and nothing is made for them
    EXPECT_EQ(C.Err(doc, "IKVDoc", "Boreholes", {2}), "de.terravon.KoralVist.Error.IndexOutOfRange");
    EXPECT_EQ(C.Err(doc, "IKVDoc", "Boreholes", {-1}), "de.terravon.KoralVist.Error.IndexOutOfRange");
    EXPECT_EQ(C.Err(doc, "IKVDoc", "DuplicateBorehole", {7}), "de.terravon.KoralVist.Error.IndexOutOfRange");
    EXPECT_EQ(C.Err(b1, "IKVBorehole", "Layers", {3}), "de.terravon.KoralVist.Error.IndexOutOfRange");
    EXPECT_EQ(C.Err(well, "IKVWell", "Fillings", {1}), "de.terravon.KoralVist.Error.IndexOutOfRange");
    EXPECT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 2);
    // a wrong argument type is refused
    EXPECT_EQ(C.Err(doc, "IKVDoc", "Boreholes", {QStringLiteral("0")}), "org.freedesktop.DBus.Error.InvalidArgs");

    // a save that cannot be written fails with the program's message
    C.Set(doc, "IKVDoc", "Filename", Dir.filePath("fehlt/Umgehung.KVD"));
    const QDBusMessage unsaved = C.Call(doc, "IKVDoc", "Save");
    EXPECT_EQ(unsaved.errorName(), "de.terravon.KoralVist.Error.Failed");
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("fehlt/Umgehung.KVD")));

    // save and export
    const QString file = Dir.filePath("Umgehung.KVD");
    C.Set(doc, "IKVDoc", "Filename", file);
    EXPECT_TRUE(C.Ok(doc, "IKVDoc", "Save").toBool());
    const QString log = Dir.filePath("bk1.png");
    C.Ok(b1, "IKVBorehole", "SaveGraphic", {log, 40});
    const QImage logImage(log);
    ASSERT_FALSE(logImage.isNull());
    kv::test::SavePicture(logImage, "automation_borehole");
    // 6 m at 1:50 and the head: more than 12 cm at 40 pixels a centimetre
    EXPECT_GT(logImage.height(), 480);
    const QString sketch = Dir.filePath("gwm1.png");
    C.Ok(well, "IKVWell", "SaveGraphic", {sketch, 40});
    EXPECT_FALSE(QImage(sketch).isNull());
    kv::test::SavePicture(QImage(sketch), "automation_well");
    // the name given, exactly, whatever the case of its extension
    for (const char* name : {"Bk1.Png", "bk1.dxf", "BK1.DXF"}) {
        C.Ok(b1, "IKVBorehole", "SaveGraphic", {Dir.filePath(name), 40});
        EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).contains(name)) << name;
    }
    EXPECT_FALSE(QImage(Dir.filePath("Bk1.Png")).isNull());
    EXPECT_TRUE(kv::test::ReadDxfWithEzdxf(Dir.filePath("bk1.dxf"))["audit_errors"].toArray().isEmpty());
    kv::test::ExpectValidDxf(Dir.filePath("BK1.DXF"));
    // no DWG writer exists here: a .dwg name is refused like any unknown type, and nothing is written
    for (const char* name : {"bk1.xyz", "bk1.dwg"}) {
        EXPECT_EQ(C.Err(b1, "IKVBorehole", "SaveGraphic", {Dir.filePath(name), 40}),
                  "org.freedesktop.DBus.Error.InvalidArgs")
            << name;
        EXPECT_FALSE(QFileInfo::exists(Dir.filePath(name))) << name;
    }
    // fewer than 1 pixel a centimetre is refused, naming the argument, for the log and the sketch alike,
    // and nothing is written
    for (const int resolution : {0, -5}) {
        for (const auto& [path, iface] : {std::pair{b1, "IKVBorehole"}, std::pair{well, "IKVWell"}}) {
            const QString name = Dir.filePath(QStringLiteral("grob%1.png").arg(-resolution));
            const QDBusMessage r = C.Call(path, iface, "SaveGraphic", {name, resolution});
            EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << iface << resolution;
            EXPECT_TRUE(r.errorMessage().contains(QStringLiteral("PxPerCM"))) << r.errorMessage().toStdString();
            EXPECT_FALSE(QFileInfo::exists(name)) << iface << resolution;
        }
    }

    // the file, read by the program's reader, holds exactly what the client gave
    kv::TProjectOpenResult read = kv::TProject::Open(file);
    ASSERT_EQ(read.Status, kv::lsOk) << read.Message.toStdString();
    const kv::TProject& p = *read.Project;
    EXPECT_EQ(p.Name(), "Umgehung Nord");
    EXPECT_EQ(p.Client, "Stadt Lindau");
    EXPECT_EQ(p.Bearbeiter(), "K. Brenner");
    EXPECT_EQ(p.DateText(), "12.03.2026");
    EXPECT_EQ(p.AZ(), "AZ 7/26");
    EXPECT_EQ(p.Bericht(), "B-112");
    EXPECT_EQ(p.Anlage(), "Anlage 3");
    ASSERT_EQ(p.Count(), 2);
    auto checkBorehole = [](const kv::TProfil* B, const char* Name, double X, const std::vector<TLayerSpec>& Layers) {
        EXPECT_EQ(B->Name(), Name);
        EXPECT_DOUBLE_EQ(B->X(), X);
        EXPECT_DOUBLE_EQ(B->Y(), 5310.25);
        EXPECT_DOUBLE_EQ(B->NNAltitude(), 402.5);
        EXPECT_EQ(B->Scale(), 50);
        EXPECT_EQ(B->Position().X, 400);
        ASSERT_EQ(B->NumLayers(), int(Layers.size())) << Name;
        double top = 0;
        for (size_t i = 0; i < Layers.size(); ++i) {
            const kv::TLayer* l = B->Layer(int(i));
            EXPECT_DOUBLE_EQ(l->Depth(), Layers[i].Depth);
            EXPECT_DOUBLE_EQ(l->SndDepth(), top);
            EXPECT_EQ(l->Name(), QString::fromUtf8(Layers[i].Description));
            EXPECT_EQ(l->SoilGroup(), "GW");
            top = Layers[i].Depth;
        }
    };
    checkBorehole(p.Profil(0), "BK 1", 1000.5, layers1);
    checkBorehole(p.Profil(1), "BK 2", 1040.0, layers2);
    EXPECT_TRUE(p.Profil(0)->DescOpt()[3]);
    QList<int> classes;
    for (int i = 0; i < p.Profil(0)->SymbolCount(); ++i)
        classes << static_cast<kv::TDrawItem*>(p.Profil(0)->SpSymbols()->Items(i))->ClassID();
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(p.Profil(1)->SymbolCount(), 0);
    const auto* w = dynamic_cast<const kv::TAusbau*>(p.Profil(0)->Ausbau());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Name(), "GWM 1");
    EXPECT_EQ(w->HorzScale(), 20);
    EXPECT_TRUE(w->ShowDepth());
    ASSERT_EQ(w->Layers()->Count(), 1);
    EXPECT_DOUBLE_EQ(w->Layers()->DrawItem(0)->Depth(), 6.0);
    ASSERT_EQ(w->Fillings()->Count(), 1);
    const auto* fillSymbol = dynamic_cast<const kv::TFillSymbol*>(w->Fillings()->DrawItem(0));
    ASSERT_NE(fillSymbol, nullptr);
    EXPECT_EQ(fillSymbol->Comment(), "Filterkies 2/8");
    QList<int> elements;
    for (int i = 0; i < w->Casings()->Count(); ++i)
        elements << static_cast<kv::TDrawItem*>(w->Casings()->Items(i))->ClassID();
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, QList<int>({0, 5, 12, 13, 14}));

    // a file the reader refuses comes back as an error; the open project stays
    const QString damaged = Dir.filePath("kaputt.KVD");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x0aKoral Vist\x07\x00\x01\x00garbage", 23));
    f.close();
    const QDBusMessage refused = C.Call(App, "IKVApp", "OpenDoc", {damaged});
    EXPECT_EQ(refused.errorName(), "de.terravon.KoralVist.Error.Failed");
    EXPECT_FALSE(refused.errorMessage().isEmpty());
    EXPECT_EQ(C.Err(App, "IKVApp", "OpenDoc", {Dir.filePath("fehlt.KVD")}), "de.terravon.KoralVist.Error.Failed");
    EXPECT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 2);

    // opening the saved file replaces the project: every object of the old one is gone
    const QString reopened = C.Obj(App, "IKVApp", "OpenDoc", {file});
    EXPECT_NE(reopened, doc);
    EXPECT_EQ(C.GetMsg(doc, "IKVDoc", "BoreholeCount").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.GetMsg(b1, "IKVBorehole", "Name").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.GetMsg(well, "IKVWell", "Name").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.Get(reopened, "IKVDoc", "ProjectName").toString(), "Umgehung Nord");
    const QString again = C.Obj(reopened, "IKVDoc", "Boreholes", {1});
    EXPECT_EQ(C.Get(again, "IKVBorehole", "Name").toString(), "BK 2");
    // a copy of a borehole
    const QString copy = C.Obj(reopened, "IKVDoc", "DuplicateBorehole", {1});
    EXPECT_EQ(C.Get(copy, "IKVBorehole", "LayerCount").toInt(), 2);
    EXPECT_EQ(C.Get(reopened, "IKVDoc", "BoreholeCount").toInt(), 3);

    // a write-protected file opened and given a new name is saved under that name
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    const QString protectedDoc = C.Obj(App, "IKVApp", "OpenDoc", {file});
    const QString renamed = Dir.filePath("Umgehung2.KVD");
    C.Set(protectedDoc, "IKVDoc", "Filename", renamed);
    EXPECT_TRUE(C.Ok(protectedDoc, "IKVDoc", "Save").toBool());
    EXPECT_EQ(kv::TProject::Open(renamed).Status, kv::lsOk);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

/// Every member of the six interfaces, by interface.
const QMap<QString, QStringList>& Members() {
    static const QMap<QString, QStringList> m = {
        {"IKVApp", {"CreateDoc", "OpenDoc", "CreateDescription", "ShortDescription", "Document", "WellLabels"}},
        {"IKVDoc",
         {"Filename", "Save", "BoreholeCount", "ProjectName", "Boreholes", "CreateBorehole", "DeleteBorehole",
          "Viewmode", "Clientname", "Author", "DateText", "ProjectNo", "ReportNo", "Enclosure", "DuplicateBorehole"}},
        {"IKVBorehole",
         {"Name",   "XPos",         "YPos",         "MSL",         "Altitude",      "SiteAltitude",    "X",
          "Y",      "East",         "North",        "Scale",       "LayerCount",    "DateText",        "Author",
          "Enclosure", "CreateLayer", "DeleteLayer", "Layers",     "Labels",        "CreateSymbol",    "DeleteSymbol",
          "Symbols", "SymbolCount", "Well",         "Stratigraphy", "StratFromAb",  "Width",           "SaveGraphic",
          "StratDepthWidth", "ScalebarVisible"}},
        {"IKVLayer",
         {"Depth",     "Description", "Remark",    "CondMaterial", "CondProgress", "Color",       "UsualName",
          "GeolName",  "SoilGroup",   "SoilClass", "LimeContent",  "AddRemark",    "Stratigraphy", "UserStr1",
          "UserStr2",  "MST1",        "MST2",      "AST1",         "AST2",         "MST1OnlyLeft", "MST2OnlyLeft",
          "TextToGraphic", "UserInt1", "UserInt2", "UserDouble",   "StratAb"}},
        {"IKVSymbol",
         {"Depth", "SndDepth", "ClassIndex", "TypeIndex", "Text", "SndText", "Diameter", "SndDiameter", "Color",
          "Transparent", "Centred", "XOffset", "TopLine", "BottomLine", "LeftLine", "RightLine"}},
        {"IKVWell",
         {"Name", "HorizontalScale", "Sections", "CreateSection", "DeleteSection", "SectionCount", "Fillings",
          "CreateFilling", "DeleteFilling", "FillingCount", "Casings", "CreateCasing", "DeleteCasing", "CasingCount",
          "SaveGraphic", "ScalebarVisible", "AdjustLabels", "LabelWidth", "LabelDistance", "DepthVisible",
          "DepthIntend"}},
    };
    return m;
}

/// The methods and properties the introspection data name for each interface.
QMap<QString, QSet<QString>> Introspected(const QString& Xml) {
    QMap<QString, QSet<QString>> found;
    QXmlStreamReader r(Xml);
    QString iface;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("interface")) iface = r.attributes().value("name").toString();
        if ((r.name() == QLatin1String("method") || r.name() == QLatin1String("property")) &&
            iface.startsWith(Prefix))
            found[iface.mid(Prefix.size())].insert(r.attributes().value("name").toString());
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return found;
}

TEST_F(Automation, IntrospectionNamesEveryMemberOfTheSixInterfaces) {
    const QString doc = C.Obj(App, "IKVApp", "CreateDoc");
    const QString borehole = C.Obj(doc, "IKVDoc", "Boreholes", {0});
    const QString layer = C.Obj(borehole, "IKVBorehole", "CreateLayer");
    const QString symbol = C.Obj(borehole, "IKVBorehole", "CreateSymbol", {1});
    const QString well = C.Get(borehole, "IKVBorehole", "Well").toString();
    const QMap<QString, QString> paths = {{"IKVApp", App},          {"IKVDoc", doc},       {"IKVBorehole", borehole},
                                          {"IKVLayer", layer},      {"IKVSymbol", symbol}, {"IKVWell", well}};
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        const QMap<QString, QSet<QString>> found = Introspected(C.Introspect(it.value()));
        ASSERT_TRUE(found.contains(it.key())) << it.key().toStdString() << " at " << it.value().toStdString();
        for (const QString& member : Members().value(it.key()))
            EXPECT_TRUE(found.value(it.key()).contains(member))
                << it.key().toStdString() << "." << member.toStdString() << " is not in the introspection data";
    }
    // the tree: the root names the kinds, a kind its living objects
    const QString root = C.Introspect("/de/terravon/KoralVist");
    for (const char* kind : {"App", "Doc", "Borehole", "Layer", "Symbol", "Well"})
        EXPECT_TRUE(root.contains(QStringLiteral("<node name=\"%1\"/>").arg(QLatin1String(kind)))) << kind;
    EXPECT_TRUE(C.Introspect("/de/terravon/KoralVist/Layer").contains(QStringLiteral("<node name=\"%1\"/>").arg(layer.section('/', -1))));
    // an enumeration is marked in the data
    EXPECT_TRUE(C.Introspect(borehole).contains("de.terravon.KoralVist.Enumeration"));

    // a second server finds the name taken and ends
    QProcess second;
    second.start(QStringLiteral(KV_KORALVIST_PATH), {QStringLiteral("-Automation")});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains("de.terravon.KoralVist"));
    EXPECT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 1);

    // a new document over the changed one: no question, the old objects are gone
    const QString next = C.Obj(App, "IKVApp", "CreateDoc");
    EXPECT_NE(next, doc);
    EXPECT_EQ(C.GetMsg(layer, "IKVLayer", "Depth").errorName(), "de.terravon.KoralVist.Error.ObjectDeleted");
    EXPECT_EQ(C.Get(next, "IKVDoc", "BoreholeCount").toInt(), 1);
}

TEST_F(Automation, AnItemWithATopAndABottomRefusesATopBelowItsBottom) {
    const QString doc = C.Obj(App, "IKVApp", "CreateDoc");
    const QString b = C.Obj(doc, "IKVDoc", "Boreholes", {0});
    const QString well = C.Get(b, "IKVBorehole", "Well").toString();
    struct TCase {
        QString Item;
        const char* TopField;
        const char* BottomField;
    };
    // a sample reaches from SndDepth down to Depth, a cored stretch from Depth down to SndDepth, a pipe
    // of the well from SndDepth down to Depth
    const TCase cases[] = {{C.Obj(b, "IKVBorehole", "CreateSymbol", {1}), "SndDepth", "Depth"},
                           {C.Obj(b, "IKVBorehole", "CreateSymbol", {3}), "Depth", "SndDepth"},
                           {C.Obj(well, "IKVWell", "CreateCasing", {12}), "SndDepth", "Depth"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.TopField);
        C.Set(c.Item, "IKVSymbol", c.BottomField, 4.0);
        C.Set(c.Item, "IKVSymbol", c.TopField, 1.5);
        for (const auto& [field, value] : {std::pair{c.TopField, 4.5}, std::pair{c.BottomField, 1.0}}) {
            const QDBusMessage r = C.SetMsg(c.Item, "IKVSymbol", field, value);
            EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << field;
            EXPECT_TRUE(r.errorMessage().startsWith(QString::fromLatin1(field) + ':')) << S(r).toStdString();
        }
        EXPECT_DOUBLE_EQ(C.Get(c.Item, "IKVSymbol", c.TopField).toDouble(), 1.5);
        EXPECT_DOUBLE_EQ(C.Get(c.Item, "IKVSymbol", c.BottomField).toDouble(), 4.0);
        // top and bottom at one depth are a range
        C.Set(c.Item, "IKVSymbol", c.TopField, 4.0);
    }
    // a sample without a top (-100) takes any bottom
    C.Set(cases[0].Item, "IKVSymbol", "SndDepth", -100.0);
    C.Set(cases[0].Item, "IKVSymbol", "Depth", 0.5);
}

TEST_F(Automation, SizesScalesAndNumbersArePutOnlyWithinTheirBounds) {
    const QString doc = C.Obj(App, "IKVApp", "CreateDoc");
    const QString b = C.Obj(doc, "IKVDoc", "Boreholes", {0});
    const QString well = C.Get(b, "IKVBorehole", "Well").toString();
    const QString layer = C.Obj(b, "IKVBorehole", "CreateLayer");
    const QString pipe = C.Obj(well, "IKVWell", "CreateCasing", {12});
    const QString text = C.Obj(b, "IKVBorehole", "CreateSymbol", {5});
    struct TCase {
        QString Object;
        const char* Iface;
        const char* Name;
        QVariant Refused;
        QVariant Taken;
    };
    const TCase cases[] = {
        {b, "IKVBorehole", "XPos", INT32_MAX, 150},
        {b, "IKVBorehole", "YPos", INT32_MIN, -20},
        {b, "IKVBorehole", "Scale", 2000000, 250},
        {b, "IKVBorehole", "StratDepthWidth", INT32_MAX, -90},
        {well, "IKVWell", "HorizontalScale", 0, 20},
        {well, "IKVWell", "LabelWidth", 100001, 40},
        {well, "IKVWell", "LabelDistance", -2147483647, 5},
        {well, "IKVWell", "DepthIntend", INT32_MAX, 30},
        {pipe, "IKVSymbol", "Diameter", INT32_MAX, 125},
        {pipe, "IKVSymbol", "SndDiameter", INT32_MIN, 100},
        {pipe, "IKVSymbol", "XOffset", INT32_MAX, 10},
        {text, "IKVSymbol", "Diameter", INT32_MAX, 60},
        {layer, "IKVLayer", "UserDouble", qInf(), 2.5},
        {layer, "IKVLayer", "UserDouble", qQNaN(), 2.5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        C.Set(c.Object, c.Iface, c.Name, c.Taken);
        const QDBusMessage r = C.SetMsg(c.Object, c.Iface, c.Name, c.Refused);
        EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
        EXPECT_TRUE(S(r).contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.Name)))) << S(r).toStdString();
        EXPECT_EQ(C.Get(c.Object, c.Iface, c.Name), c.Taken) << "the value stays";
    }
}

} // namespace

TEST_F(Automation, FileNamesMustBeAbsoluteAndWhatIsNoFileIsNamedAsSuch) {
    const QString doc = C.Obj(App, "IKVApp", "CreateDoc");
    const QString b1 = C.Obj(doc, "IKVDoc", "Boreholes", {0});
    const QString well = C.Get(b1, "IKVBorehole", "Well").toString();
    // a relative name would be taken in the server's working folder: every member taking a file name
    // refuses it, saying that an absolute name is needed
    const auto relative = [](const QDBusMessage& R) {
        EXPECT_EQ(R.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << S(R).toStdString();
        EXPECT_TRUE(R.errorMessage().contains("absoluter Dateiname")) << S(R).toStdString();
    };
    relative(C.Call(App, "IKVApp", "OpenDoc", {QStringLiteral("Projekt.KVD")}));
    relative(C.SetMsg(doc, "IKVDoc", "Filename", QStringLiteral("unter/Projekt.KVD")));
    relative(C.Call(b1, "IKVBorehole", "SaveGraphic", {QStringLiteral("bild.png"), 40}));
    relative(C.Call(well, "IKVWell", "SaveGraphic", {QStringLiteral("./ausbau.png"), 40}));
    relative(C.SetMsg(b1, "IKVBorehole", "Stratigraphy", QStringLiteral("strat.kvs")));
    EXPECT_TRUE(C.Get(doc, "IKVDoc", "Filename").toString().isEmpty());
    EXPECT_TRUE(C.Get(b1, "IKVBorehole", "Stratigraphy").toString().isEmpty());

    // a folder, a pipe or a device is refused by what it is (a pipe does not block the server); a
    // file under /proc that yields without end is refused at the bound; the open project stays
    const std::vector<kv::test::TSpecialName> special = kv::test::SpecialNames(Dir.path());
    const kv::test::TPipeGuard guard(special);
    for (const kv::test::TSpecialName& n : special) {
        const QDBusMessage r = C.Call(App, "IKVApp", "OpenDoc", {n.Path});
        EXPECT_EQ(r.errorName(), "de.terravon.KoralVist.Error.Failed") << n.What.toStdString();
        EXPECT_TRUE(r.errorMessage().contains(n.Type == S_IFDIR   ? "Ordner"
                                              : n.Type == S_IFIFO ? "Pipe"
                                                                  : "Gerät"))
            << S(r).toStdString();
        EXPECT_FALSE(r.errorMessage().contains("nicht gefunden")) << S(r).toStdString();
    }
    const QDBusMessage proc = C.Call(App, "IKVApp", "OpenDoc", {QStringLiteral("/proc/self/pagemap")});
    EXPECT_EQ(proc.errorName(), "de.terravon.KoralVist.Error.Failed");
    EXPECT_TRUE(proc.errorMessage().contains("zu groß")) << S(proc).toStdString();
    EXPECT_EQ(C.Get(doc, "IKVDoc", "BoreholeCount").toInt(), 1);
    EXPECT_FALSE(guard.Fired());
}
