// The automation server inside a window the user works in: a client deletes over D-Bus what the mouse
// is over, and the window's next mouse move must not reach the freed object. The server runs in this
// process on a connection of its own to the test's private session bus; the client's calls wait with
// the event loop running, so that the server can answer them.
#include "app/automation/automation_server.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QTimer>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

// Qt keeps this connection in its registry under the name, apart from the shared sessionBus()
// connection the client side calls on, so a call really crosses the bus. TearDown has to
// disconnect with the same name.
const QString WindowServerConnection = QStringLiteral("kv-test-automation-window");

// SetUp opens a real window with a project of three layers and registers the server on its own bus
// connection. A test then mixes two paths into the same objects: D-Bus calls through call() and
// objectOf(), and mouse events through moveTo(), aimed by layerPoint() at what paint() has drawn.
// The document behind B belongs to the window.
class AutomationWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        // The global library pointer is only borrowed: it points into Lib while a test runs, and
        // TearDown puts the old one back before the fixture's members are destroyed.
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->NewProject();
        for (int i = 0; i < 3; ++i)
            Form->BtnAddLayer->trigger();
        // The tests address the layers by the indices 0 to 2, so the count is checked before they
        // start.
        B = Form->Project()->Document()->Activ();
        ASSERT_EQ(B->NumLayers(), 3);

        ServerBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, WindowServerConnection));
        ASSERT_TRUE(ServerBus->isConnected()) << "no session bus: the test runs under dbus-run-session";
        Server = std::make_unique<automation::TAutomationServer>(*Form);
        QString error;
        ASSERT_TRUE(Server->Register(*ServerBus, &error)) << error.toStdString();
    }
    void TearDown() override {
        // The server works on *Form and has to go before the window. The connection handle is
        // dropped before the disconnect by name, since Qt keeps a connection open while handles to
        // it remain.
        Server.reset();
        ServerBus.reset();
        QDBusConnection::disconnectFromBus(WindowServerConnection);
        // TearDown also runs after a failed ASSERT in SetUp, and the window may not exist then.
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// A call from another connection, answered while this process's event loop runs.
    QVariant call(const QString& Path, const QString& Iface, const QString& Method,
                  const QVariantList& Args = {}) {
        // The method name goes out under the program's own interface prefix, so calls to standard
        // D-Bus interfaces cannot use this helper.
        QDBusMessage m =
            QDBusMessage::createMethodCall(QString::fromLatin1(automation::ServiceName), Path,
                                           QString::fromLatin1(automation::InterfacePrefix) + Iface, Method);
        m.setArguments(Args);
        const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::BlockWithGui, 60000);
        // A fatal ASSERT is not possible in a function that returns a value: an error reply marks
        // the test as failed, but the caller goes on with whatever comes back.
        EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage)
            << Method.toStdString() << ": " << r.errorMessage().toStdString();
        return r.arguments().isEmpty() ? QVariant() : r.arguments().first();
    }
    QString objectOf(const QString& Path, const QString& Iface, const QString& Method,
                     const QVariantList& Args) {
        // A reply that holds no object path converts to an empty string here instead of failing.
        return call(Path, Iface, Method, Args).value<QDBusObjectPath>().path();
    }

    /// The drawing makes the shapes the screen's hit tests use.
    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        // grab() paints the widget before it returns, so no turn of the event loop is needed
        // before the hit tests.
        Form->PaintBoxD2->grab();
    }
    // The point in the paint box, in widget coordinates, at the middle of the layer's profile
    // column. It follows the current layout and transform, so it holds only as long as these stay
    // the same.
    QPointF layerPoint(int Index) const {
        const TLayer* l = B->Layer(Index);
        const TD2DMatrix3x2F m = TD2DMatrix3x2F::Translation(MM10ToDIP(float(B->SignWidthLeft())), 0) *
                                 B->GetZerolineTransformation() * Form->Transform;
        // Halfway between the layer's two depths the point keeps clear of both boundaries: 2.0 m
        // and 3.0 m give 2.5 m.
        const double depth = (l->SndDepth() + l->Depth()) / 2;
        const TD2DPoint2F p = m.TransformPoint({MM10ToDIP(float(l->DepthWidth() + B->ProfilWidth() / 2)),
                                                MM10ToDIP(float(depth * UnitsPerMeter / B->Scale()))});
        return {p.x, p.y};
    }
    void moveTo(QPointF At) {
        QWidget* w = Form->PaintBoxD2;
        QMouseEvent e(QEvent::MouseMove, At, w->mapToGlobal(At), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack and the hover state is up to date on return.
        QApplication::sendEvent(w, &e);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    std::unique_ptr<QDBusConnection> ServerBus;
    std::unique_ptr<automation::TAutomationServer> Server;
    // Not owned; it dangles once Form is reset.
    TProfil* B = nullptr;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace

TEST_F(AutomationWindow, ALayerDeletedByAClientWhileTheMouseIsOverItIsLetGo) {
    paint();
    // This pointer dangles after DeleteLayer and may be used only before it.
    TLayer* last = B->Layer(2);
    moveTo(layerPoint(2));
    // Without this the test would prove nothing: the deletion matters only if the window has the
    // layer noted as the one under the mouse.
    ASSERT_TRUE(last->Hovered());
    const QPointF firstLayer = layerPoint(0);

    const QString app = QString::fromLatin1(automation::RootPath) + QStringLiteral("/App");
    // Document is a property, read through the standard Properties interface with the interface
    // name and the property name as arguments.
    const QDBusMessage docReply = QDBusConnection::sessionBus().call(
        [&] {
            QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(automation::ServiceName), app,
                                                            QStringLiteral("org.freedesktop.DBus.Properties"),
                                                            QStringLiteral("Get"));
            m << QString::fromLatin1(automation::InterfacePrefix) + QStringLiteral("IKVApp")
              << QStringLiteral("Document");
            return m;
        }(),
        QDBus::BlockWithGui, 60000);
    ASSERT_EQ(docReply.type(), QDBusMessage::ReplyMessage) << docReply.errorMessage().toStdString();
    // Get wraps its result in a variant, so the path is unwrapped twice: first the QDBusVariant,
    // then the object path inside it.
    const QString doc =
        docReply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(doc.isEmpty());
    const QString borehole = objectOf(doc, "IKVDoc", "Boreholes", {0});
    call(borehole, "IKVBorehole", "DeleteLayer", {2});
    ASSERT_EQ(B->NumLayers(), 2);

    // the mouse moves on and leaves the sheet: the sanitized build reports any touch of the freed layer
    paint();
    moveTo(firstLayer);
    // Hovering still works after the deletion, so the move was really handled and not just
    // dropped.
    EXPECT_TRUE(B->Layer(0)->Hovered());
}

TEST_F(AutomationWindow, NothingChangesUnderAModalWindowOfTheProgram) {
    const QString app = QString::fromLatin1(automation::RootPath) + QStringLiteral("/App");
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(automation::ServiceName), app,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QString::fromLatin1(automation::InterfacePrefix) + QStringLiteral("IKVApp") << QStringLiteral("Document");
    const QDBusMessage docReply = QDBusConnection::sessionBus().call(get, QDBus::BlockWithGui, 60000);
    ASSERT_EQ(docReply.type(), QDBusMessage::ReplyMessage) << docReply.errorMessage().toStdString();
    const QString doc =
        docReply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    const QString borehole = objectOf(doc, "IKVDoc", "Boreholes", {0});

    // a dialog of the window runs its own event loop: a client's delete and a new document arrive in it
    QDialog dialog(Form.get());
    // The title doubles as the marker looked for in the refusal below.
    dialog.setWindowTitle(QStringLiteral("Schicht bearbeiten"));
    // Both start as invalid messages, so the checks for an error reply also fail if the timer
    // never fires.
    QDBusMessage deleteReply, createReply;
    // The timer fires only once exec() runs its loop. Capturing by reference is sound because
    // exec() returns only after reject() at the end of this lambda.
    QTimer::singleShot(0, [&] {
        // Unlike call(), this hands back the whole message and expects no success, since an error
        // reply is the wanted result.
        auto send = [&](const QString& Path, const QString& Iface, const QString& Method, const QVariantList& Args) {
            QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(automation::ServiceName), Path,
                                                            QString::fromLatin1(automation::InterfacePrefix) + Iface,
                                                            Method);
            m.setArguments(Args);
            return QDBusConnection::sessionBus().call(m, QDBus::BlockWithGui, 60000);
        };
        deleteReply = send(borehole, "IKVBorehole", "DeleteLayer", {0});
        createReply = send(app, "IKVApp", "CreateDoc", {});
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(deleteReply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(deleteReply.errorMessage().contains(QStringLiteral("Schicht bearbeiten")))
        << deleteReply.errorMessage().toStdString();
    EXPECT_EQ(createReply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(B->NumLayers(), 3);
    // The same borehole is still active, so the refused CreateDoc has not replaced the document.
    EXPECT_EQ(Form->Project()->Document()->Activ(), B);

    // with the dialog closed the same call goes through
    call(borehole, "IKVBorehole", "DeleteLayer", {0});
    // The path obtained before the dialog still works, so the refusal came from the open dialog
    // and not from a stale object.
    EXPECT_EQ(B->NumLayers(), 2);
}
