/*
 * Serves the open project to other programs over D-Bus as a tree of object paths, driven by a
 * table of methods and properties for each kind. handleMessage passes a call to Call and dispatch,
 * which turn the path into a live object and run a table entry through call or properties. PathOf
 * numbers an object when it first goes on the bus; FIds and FEntries hold the two directions of
 * that mapping and must change together. Stored pointers are keys, used as objects only after
 * resolve has found them in the project again. Ids end through the leaving subscription, Kill,
 * KillAll or sweep.
 */
#include "app/automation/automation_server.h"

#include "app/commands/mouse_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/foundation/xml_text.h"
#include "core/project/project.h"
#include "core/project/project_in_use.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace kv::app::automation {

namespace {

// A new kind must be added here as well as in KindName and liveObjects: left out here, parsePath
// would not recognise its paths and sweep would not clear its ids.
constexpr TKind AllKinds[] = {TKind::App, TKind::Doc, TKind::Borehole, TKind::Layer, TKind::Symbol, TKind::Well};

const char* const PropertiesInterface = "org.freedesktop.DBus.Properties";

QString interfaceName(TKind Kind) {
    return QString::fromLatin1(InterfacePrefix) + InterfaceOf(Kind).Name;
}

// Only the enumeration text is escaped; name and type go in as they stand, so table entries must
// hold no XML markup characters. A null Direction leaves the attribute out.
QString argXml(const TArg& A, const char* Direction) {
    QString xml = QStringLiteral("      <arg name=\"%1\" type=\"%2\"").arg(A.Name, A.Type);
    if (Direction) xml += QStringLiteral(" direction=\"%1\"").arg(QLatin1String(Direction));
    if (A.Enum.isEmpty()) return xml + QStringLiteral("/>\n");
    return xml +
           QStringLiteral(">\n        <annotation name=\"de.terravon.KoralVist.Enumeration\" value=\"%1\"/>\n"
                          "      </arg>\n")
               .arg(XMLEscape(A.Enum));
}

QString interfaceXml(TKind Kind) {
    const TInterface& i = InterfaceOf(Kind);
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(interfaceName(Kind));
    for (const TMethod& m : i.Methods) {
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(m.Name);
        for (const TArg& a : m.In)
            xml += argXml(a, "in");
        // An empty output type means the method returns nothing; call tests the same condition, so
        // the XML and the reply agree.
        if (!m.Out.Type.isEmpty()) xml += argXml(m.Out, "out");
        xml += QStringLiteral("    </method>\n");
    }
    for (const TProperty& p : i.Properties) {
        xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"")
                   .arg(p.Name, p.Type.Type, p.Set ? QStringLiteral("readwrite") : QStringLiteral("read"));
        if (p.Type.Enum.isEmpty())
            xml += QStringLiteral("/>\n");
        else
            xml += QStringLiteral(
                       ">\n      <annotation name=\"de.terravon.KoralVist.Enumeration\" value=\"%1\"/>\n"
                       "    </property>\n")
                       .arg(XMLEscape(p.Type.Enum));
    }
    return xml + QStringLiteral("  </interface>\n");
}

/// Value as the D-Bus type Type; false when it is no such value.
bool convertArg(const QVariant& Value, const QString& Type, QVariant& Out) {
    // The type id is compared exactly because QVariant's own conversions are generous: toInt on
    // the string "5" would give 5, where a client here gets an error.
    const int id = Value.metaType().id();
    if (Type == QLatin1String("s")) {
        if (id != QMetaType::QString) return false;
        Out = Value;
    } else if (Type == QLatin1String("b")) {
        if (id != QMetaType::Bool) return false;
        Out = Value;
    } else if (Type == QLatin1String("i")) {
        if (id != QMetaType::Int) return false;
        Out = Value;
    } else if (Type == QLatin1String("d")) {
        // an integer is taken for a real (clients of loosely typed languages send one)
        if (id != QMetaType::Double && id != QMetaType::Int) return false;
        // Stored as a double, so the table code sees 3.0 whether the client sent 3 or 3.0. The
        // reverse does not hold: 3.0 for an "i" is refused.
        Out = Value.toDouble();
    } else {
        // Other types, object paths among them, are not taken as input; a table entry that needs
        // one needs a branch above first.
        return false;
    }
    return true;
}

/// A result as it goes on the bus: object paths as such.
QVariant wire(const QVariant& Value, const QString& Type) {
    // A plain string would be marshalled as "s" and contradict the "o" announced in the XML.
    if (Type == QLatin1String("o")) return QVariant::fromValue(QDBusObjectPath(Value.toString()));
    return Value;
}

} // namespace

// Spells the kind as a path segment. PathOf writes it and parsePath compares against it, so a
// changed spelling changes the paths clients use.
QString KindName(TKind Kind) {
    switch (Kind) {
    case TKind::App: return QStringLiteral("App");
    case TKind::Doc: return QStringLiteral("Doc");
    case TKind::Borehole: return QStringLiteral("Borehole");
    case TKind::Layer: return QStringLiteral("Layer");
    case TKind::Symbol: return QStringLiteral("Symbol");
    case TKind::Well: return QStringLiteral("Well");
    }
    return {};
}

// --- the messages of the program during a call: recorded, questions refused ---

class TAutomationServer::TCallMessages : public IMessageService {
public:
    // Opens no window, which would block the call until someone at the screen answered. Errors and
    // confirmations also go to Refusals, so a method can learn through HasRefusal that the program
    // declined.
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons) override {
        Texts.append(Text);
        if (Kind == TMsgKind::Error || Kind == TMsgKind::Confirmation) Refusals.append(Text);
        // the program serves another one: its log is the only place a message can go
        std::fprintf(stderr, "Koral Vist: %s\n", Text.toLocal8Bit().constData());
        return mrCancel;
    }
    QStringList Texts;
    QStringList Refusals;
};

// --- the server ---

TAutomationServer::TAutomationServer(TFrameForm& Form, QObject* Parent)
    : QDBusVirtualObject(Parent), FForm(Form), FConnection(QStringLiteral("none")) {
    auto messages = std::make_unique<TCallMessages>();
    // FMessages only borrows the object: it must be taken before the move below and is good only
    // while that service stays installed.
    FMessages = messages.get();
    SetMessageService(std::move(messages));
    // Ids must be dropped at the moment an object goes, since a new object of the same kind may
    // later get the freed address and the old id would then lead to it.
    FLeaving = TLeavingSubscription([this](const TLeaving& L) {
        if (L.Kind == TLeaveKind::Project) {
            // the project a client reached (through its document), or the window's: every id dies;
            // another project read aside concerns no id
            void* project = const_cast<void*>(L.Object);
            const IOpenProject* open = FForm.Project();
            // With A in the window and B read aside, B leaving matches none of the three tests as
            // long as B has no Doc id, so the ids into A stay valid.
            if (FIds.count(TObjectKey{TKind::Doc, project}) || !open || open->Document() == project) KillAll();
            return;
        }
        void* object = const_cast<void*>(L.Object);
        std::unordered_set<void*> going{object};
        // Wells are searched first because a symbol may be owned by the well instead of the
        // borehole. For borehole B with well W and casing C, the first pass adds W and the symbol
        // pass then finds C through it; in reverse order C would be missed. B must still be listed
        // in the document here, as liveObjects walks it.
        if (L.Kind == TLeaveKind::Borehole)
            // the borehole takes its layers, symbols, well sketch and well elements with it
            for (TKind kind : {TKind::Well, TKind::Layer, TKind::Symbol})
                for (const TLive& l : liveObjects(kind))
                    if (l.Owner == object || (kind == TKind::Symbol && going.count(l.Owner))) going.insert(l.Object);
        // The set holds bare addresses without a kind, so each is looked up under each kind. drop
        // reads only the maps and never follows the pointer.
        for (void* o : going)
            for (TKind kind : AllKinds) {
                const auto it = FIds.find(TObjectKey{kind, o});
                if (it != FIds.end()) drop(it->second);
            }
    });
}

TAutomationServer::~TAutomationServer() {
    // FConnection is attached to the name "none" until Register succeeds, so after a failed or
    // skipped Register there is nothing to release.
    if (FConnection.isConnected()) {
        FConnection.unregisterService(QString::fromLatin1(ServiceName));
        FConnection.unregisterObject(QString::fromLatin1(RootPath), QDBusConnection::UnregisterTree);
    }
    SetMessageService(nullptr);
}

// The object goes on the bus before the name is claimed, so a client that sees the name appear
// already finds the paths behind it. If the name is taken, the object is withdrawn again.
bool TAutomationServer::Register(QDBusConnection Connection, QString* Error) {
    auto fail = [Error](const QString& Text) {
        if (Error) *Error = Text;
        return false;
    };
    if (!Connection.isConnected()) return fail(QStringLiteral("Keine Verbindung zum Sitzungsbus (D-Bus)."));
    // SubPath routes calls for paths below the root to this object too, so PathOf need not
    // register the paths it gives out.
    if (!Connection.registerVirtualObject(QString::fromLatin1(RootPath), this, QDBusConnection::SubPath))
        return fail(QStringLiteral("Der Pfad %1 ist auf dem Sitzungsbus schon vergeben.").arg(QLatin1String(RootPath)));
    if (!Connection.registerService(QString::fromLatin1(ServiceName))) {
        Connection.unregisterObject(QString::fromLatin1(RootPath), QDBusConnection::UnregisterTree);
        return fail(QStringLiteral("Der Name %1 ist auf dem Sitzungsbus schon vergeben.").arg(QLatin1String(ServiceName)));
    }
    FConnection = Connection;
    // without the bus nobody can reach the program any more: it ends
    FBusCheck = new QTimer(this);
    FBusCheck->setInterval(2000);
    connect(FBusCheck, &QTimer::timeout, this, [this] {
        if (!FConnection.isConnected()) QCoreApplication::quit();
    });
    FBusCheck->start();
    return true;
}

// Throws instead of returning null, and Call turns the TCallError into the error reply.
// liveObjects makes the same test but returns an empty list, as having no project is normal there.
TProject& TAutomationServer::Document() const {
    IOpenProject* open = FForm.Project();
    TProject* doc = open ? open->Document() : nullptr;
    if (!doc) throw TCallError{QString::fromLatin1(ErrNoDocument), QStringLiteral("Es ist kein Projekt geöffnet.")};
    return *doc;
}

void TAutomationServer::Changed() {
    FForm.ModifiedAndRepaint();
}

// Refusals take precedence over plain notices. Call empties both lists at its start, so the text
// belongs to the current call.
QString TAutomationServer::Shown(const QString& Fallback) const {
    const QStringList& texts = FMessages->Refusals.isEmpty() ? FMessages->Texts : FMessages->Refusals;
    return texts.isEmpty() ? Fallback : texts.join(QLatin1Char('\n'));
}

bool TAutomationServer::HasRefusal() const {
    return !FMessages->Refusals.isEmpty();
}

void TAutomationServer::Quit() {
    // Quitting is queued in the event loop, so handleMessage can still send the reply to the call
    // that asked for it.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// --- ids ---

std::vector<TAutomationServer::TLive> TAutomationServer::liveObjects(TKind Kind) const {
    // Walks the model afresh each time, so changes made in the window are seen. The addresses are
    // stored as void*, so they match a key only if PathOf was given the pointer through the same
    // base class; casting between several bases can shift it.
    std::vector<TLive> live;
    if (Kind == TKind::App) {
        live.push_back({&FForm, nullptr});
        return live;
    }
    IOpenProject* open = FForm.Project();
    TProject* doc = open ? open->Document() : nullptr;
    if (!doc) return live;
    if (Kind == TKind::Doc) {
        live.push_back({doc, nullptr});
        return live;
    }
    for (int32_t i = 0; i < doc->Count(); ++i) {
        TProfil* b = doc->Profil(i);
        if (!b) continue;
        // Null both without a sketch and with one of another class; either way the borehole yields
        // no Well and no well elements.
        auto* well = dynamic_cast<TAusbau*>(b->Ausbau());
        switch (Kind) {
        case TKind::Borehole:
            live.push_back({b, doc});
            break;
        case TKind::Layer:
            for (int32_t j = 0; b->Layers() && j < b->Layers()->Count(); ++j)
                live.push_back({b->Layers()->Items(j), b});
            break;
        case TKind::Symbol:
            for (int32_t j = 0; b->SpSymbols() && j < b->SpSymbols()->Count(); ++j)
                live.push_back({b->SpSymbols()->Items(j), b});
            if (well) {
                // Well elements are served as Symbol with the well as owner, unlike the borehole's
                // own symbols; the leaving subscription depends on this. The casts give the lists
                // one type so that a single loop can walk them.
                for (TObjectList* list : {static_cast<TObjectList*>(well->Layers()),
                                          static_cast<TObjectList*>(well->Fillings()), well->Casings()})
                    for (int32_t j = 0; list && j < list->Count(); ++j)
                        live.push_back({list->Items(j), well});
            }
            break;
        case TKind::Well:
            if (well) live.push_back({well, b});
            break;
        default:
            break;
        }
    }
    return live;
}

// The same object gets the same path again: with FNextId at 12, a new layer becomes .../Layer/12
// and FNextId 13, and the next request finds the entry and returns 12. The kinds share one
// sequence of numbers. The application is a single object and needs none.
QString TAutomationServer::PathOf(TKind Kind, void* Object) {
    if (!Object) throw TCallError{QString::fromLatin1(ErrFailed), QStringLiteral("Das Objekt wurde nicht angelegt.")};
    const QString base = QString::fromLatin1(RootPath) + QLatin1Char('/') + KindName(Kind);
    if (Kind == TKind::App) return base;
    const auto [it, added] = FIds.try_emplace(TObjectKey{Kind, Object}, FNextId);
    if (added) {
        FEntries.emplace(FNextId, TEntry{Kind, Object});
        // parsePath uses the id as index into this list, so its size must equal FNextId before the
        // push. Entries stay after drop and KillAll, which is how a deleted object's path is told
        // from one never given out.
        FGivenKinds.push_back(static_cast<uint8_t>(Kind));
        ++FNextId;
    }
    return base + QLatin1Char('/') + QString::number(it->second);
}

void TAutomationServer::drop(uint32_t Id) {
    const auto it = FEntries.find(Id);
    if (it == FEntries.end()) return;
    // FIds goes first because its key is read from the entry erased next.
    FIds.erase(TObjectKey{it->second.Kind, it->second.Object});
    FEntries.erase(it);
}

// Belongs before the deletion of the object. It ends only the object's own ids; those of things it
// owns go in the next sweep.
void TAutomationServer::Kill(void* Object) {
    // the window's mouse state may point at the object or one it owns (the item under the mouse, a
    // point being dragged): it lets go first, as the window's own deletions do
    FForm.MouseCommands().Reset();
    for (TKind kind : AllKinds) {
        const auto it = FIds.find(TObjectKey{kind, Object});
        if (it != FIds.end()) drop(it->second);
    }
}

// These are stored addresses, not checked against the project here, and an object known under two
// kinds appears twice.
std::vector<void*> TAutomationServer::HeldObjects() const {
    std::vector<void*> out;
    for (const auto& [id, e] : FEntries)
        if (e.Kind != TKind::App) out.push_back(e.Object);
    return out;
}

// FGivenKinds and FNextId stay: old paths then answer that the object was deleted, and a project
// opened later gets fresh numbers.
void TAutomationServer::KillAll() {
    FEntries.clear();
    FIds.clear();
}

void TAutomationServer::sweep() {
    for (TKind kind : AllKinds) {
        if (kind == TKind::App) continue;
        // The ids are collected first because drop erases from FEntries, which must not happen
        // while it is being iterated.
        std::vector<uint32_t> ids;
        for (const auto& [id, e] : FEntries)
            if (e.Kind == kind) ids.push_back(id);
        if (ids.empty()) continue;
        std::unordered_set<void*> live;
        for (const TLive& l : liveObjects(kind))
            live.insert(l.Object);
        for (uint32_t id : ids)
            if (!live.count(FEntries.at(id).Object)) drop(id);
    }
}

// Out is filled from the model, not from the stored entry, so the owner is the present one.
bool TAutomationServer::resolve(TKind Kind, uint32_t Id, TLive& Out) const {
    if (Kind == TKind::App) {
        Out = {&FForm, nullptr};
        return true;
    }
    const auto it = FEntries.find(Id);
    if (it == FEntries.end() || it->second.Kind != Kind) return false;
    // the object must still stand in the open project: its pointer is compared, never followed
    for (const TLive& l : liveObjects(Kind))
        if (l.Object == it->second.Object) {
            Out = l;
            return true;
        }
    return false;
}

// Judges the form of the path and returns true even for a number never given out; Known tells the
// difference. .../Layer/12 gives Layer and 12, while .../Layer, .../Layer/x and .../App/1 are
// rejected. For the application Id is left alone and Known stays false.
bool TAutomationServer::parsePath(const QString& Path, TKind& Kind, uint32_t& Id, bool& Known) const {
    Known = false;
    const QString root = QString::fromLatin1(RootPath) + QLatin1Char('/');
    if (!Path.startsWith(root)) return false;
    const QStringList parts = Path.mid(root.size()).split(QLatin1Char('/'));
    for (TKind kind : AllKinds) {
        if (parts.first() != KindName(kind)) continue;
        Kind = kind;
        if (kind == TKind::App) return parts.size() == 1;
        if (parts.size() != 2) return false;
        bool ok = false;
        Id = parts.at(1).toUInt(&ok);
        // The bounds are tested before the index is used. The kind must match as well: if 12 went
        // to a layer, .../Well/12 counts as never given out.
        Known = ok && Id < FGivenKinds.size() && Id > 0 && FGivenKinds[Id] == static_cast<uint8_t>(kind);
        return ok;
    }
    return false;
}

// --- introspection ---

QString TAutomationServer::introspect(const QString& Path) const {
    const QString root = QString::fromLatin1(RootPath);
    if (Path == root) {
        QString xml;
        for (TKind kind : AllKinds)
            xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(KindName(kind));
        return xml;
    }
    for (TKind kind : AllKinds) {
        // Lists only objects that PathOf has numbered; a layer no client has reached does not show
        // up. The application has no level of ids and falls through to its interface.
        if (kind != TKind::App && Path == root + QLatin1Char('/') + KindName(kind)) {
            // the objects of the kind that are alive
            std::vector<uint32_t> ids;
            for (const auto& [id, e] : FEntries)
                if (e.Kind == kind) ids.push_back(id);
            std::sort(ids.begin(), ids.end());
            QString xml;
            for (uint32_t id : ids)
                xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(id);
            return xml;
        }
    }
    TKind kind;
    uint32_t id = 0;
    bool known = false;
    // The description depends on the kind alone, so nothing is resolved and the path of a deleted
    // object still yields its interface.
    if (!parsePath(Path, kind, id, known)) return {};
    return interfaceXml(kind);
}

// --- calls ---

void TAutomationServer::refuseWhileModal(const QString& Member) const {
    // A modal window (a dialog editing an object, the progress of a print) holds objects of the
    // project and runs its own event loop, in which this call arrives: nothing may change under it.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    throw TCallError{QString::fromLatin1(ErrFailed),
                     QStringLiteral("%1 ist nicht möglich, solange in Koral Vist das Fenster \"%2\" geöffnet ist.")
                         .arg(Member, modal->windowTitle())};
}

// False leaves the message to Qt; true means it was dealt with, even where no reply was sent.
bool TAutomationServer::handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) {
    if (Message.type() != QDBusMessage::MethodCallMessage) return false;
    const QString iface = Message.interface();
    // introspection and ping are the bus library's
    if (iface == QLatin1String("org.freedesktop.DBus.Introspectable") ||
        iface == QLatin1String("org.freedesktop.DBus.Peer"))
        return false;
    // D-Bus lets a caller omit the interface, so these two are recognised by member name as well.
    if (iface.isEmpty() && (Message.member() == QLatin1String("Introspect") || Message.member() == QLatin1String("Ping")))
        return false;
    const QDBusMessage reply = Call(Message);
    // a caller that wants no reply gets none, not even an error
    if (Message.isReplyRequired()) Connection.send(reply);
    return true;
}

QDBusMessage TAutomationServer::Call(const QDBusMessage& Message) {
    FMessages->Texts.clear();
    FMessages->Refusals.clear();
    QDBusMessage reply;
    // a call that arrives while printing uses the project could close or delete what the print holds: it
    // is refused, the client may call again afterwards (under a modal dialog only the calls that change
    // something are refused, naming the dialog)
    if (TProjectInUse::Any())
        return Message.createErrorReply(
            QString::fromLatin1(ErrFailed),
            QStringLiteral("Koral Vist ist beschäftigt (Druck oder Dialog); bitte später erneut aufrufen."));
    // A TCallError brings its own D-Bus error name; the others become ErrFailed with their text.
    // They are caught here because Qt does not support exceptions passing through its event loop.
    try {
        reply = dispatch(Message);
    } catch (const TCallError& e) {
        reply = Message.createErrorReply(e.Name, e.Message);
    } catch (const Exception& e) {
        reply = Message.createErrorReply(QString::fromLatin1(ErrFailed), e.Message());
    } catch (const std::exception& e) {
        reply = Message.createErrorReply(QString::fromLatin1(ErrFailed), QString::fromLocal8Bit(e.what()));
    }
    // what the call freed, directly or through the model, is dead from now on
    sweep();
    return reply;
}

// The order of checks decides the error: a malformed or never issued path gives UnknownObject, an
// issued one whose object is gone gives ErrObjectDeleted, and only then is the interface compared.
// An empty interface passes, and the member name alone decides.
QDBusMessage TAutomationServer::dispatch(const QDBusMessage& Message) {
    TKind kind;
    uint32_t id = 0;
    bool known = false;
    if (!parsePath(Message.path(), kind, id, known))
        return Message.createErrorReply(QDBusError::UnknownObject,
                                        QStringLiteral("Kein Objekt unter %1.").arg(Message.path()));
    TLive live;
    if (!resolve(kind, id, live)) {
        if (!known)
            return Message.createErrorReply(QDBusError::UnknownObject,
                                            QStringLiteral("Kein Objekt unter %1.").arg(Message.path()));
        return Message.createErrorReply(QString::fromLatin1(ErrObjectDeleted),
                                        QStringLiteral("Das Objekt %1 wurde gelöscht.").arg(Message.path()));
    }
    if (Message.interface() == QLatin1String(PropertiesInterface)) return properties(Message, kind, live);
    if (!Message.interface().isEmpty() && Message.interface() != interfaceName(kind))
        return Message.createErrorReply(QDBusError::UnknownInterface,
                                        QStringLiteral("Die Schnittstelle %1 gibt es unter %2 nicht.")
                                            .arg(Message.interface(), Message.path()));
    return call(Message, kind, live);
}

QDBusMessage TAutomationServer::call(const QDBusMessage& Message, TKind Kind, const TLive& Live) {
    const TInterface& i = InterfaceOf(Kind);
    const auto m = std::find_if(i.Methods.begin(), i.Methods.end(),
                                [&Message](const TMethod& M) { return M.Name == Message.member(); });
    if (m == i.Methods.end())
        return Message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("%1 hat keine Methode %2.").arg(interfaceName(Kind), Message.member()));
    const QVariantList args = Message.arguments();
    TCall c{*this, Live.Object, Live.Owner, {}};
    // The count must match exactly, and conversion stops at the first argument that does not fit.
    bool ok = args.size() == int(m->In.size());
    for (size_t n = 0; ok && n < m->In.size(); ++n) {
        QVariant v;
        ok = convertArg(args.at(int(n)), m->In[n].Type, v);
        c.Args.append(v);
    }
    if (!ok) {
        // Joined without a separator, like a D-Bus signature: a method taking a string and a real
        // is reported as (sd).
        QStringList sig;
        for (const TArg& a : m->In)
            sig << a.Type;
        return Message.createErrorReply(QString::fromLatin1(ErrInvalidArgs),
                                        QStringLiteral("%1 erwartet die Argumente (%2).").arg(m->Name, sig.join(QString())));
    }
    // the application's methods open, create and close projects
    if (m->Changes || Kind == TKind::App) refuseWhileModal(m->Name);
    // Run may delete the object it was called on, so nothing after this line may use Live or c. If
    // it throws, Changed is skipped and Call sends the error.
    const QVariant result = m->Run(c);
    if (m->Changes) Changed();
    if (m->Out.Type.isEmpty()) return Message.createReply();
    return Message.createReply(wire(result, m->Out.Type));
}

// A known member with the wrong number of arguments matches no branch and gets the UnknownMethod
// reply at the end.
QDBusMessage TAutomationServer::properties(const QDBusMessage& Message, TKind Kind, const TLive& Live) {
    const QVariantList args = Message.arguments();
    const QString member = Message.member();
    const TInterface& i = InterfaceOf(Kind);
    TCall c{*this, Live.Object, Live.Owner, {}};
    auto checkInterface = [&](const QVariant& Name) {
        const QString n = Name.toString();
        // An empty name is accepted because D-Bus lets a client leave the interface open.
        if (!n.isEmpty() && n != interfaceName(Kind))
            throw TCallError{QString::fromLatin1(ErrInvalidArgs),
                             QStringLiteral("Die Schnittstelle %1 gibt es unter %2 nicht.").arg(n, Message.path())};
    };
    auto find = [&](const QVariant& Name) -> const TProperty& {
        const QString n = Name.toString();
        const auto p = std::find_if(i.Properties.begin(), i.Properties.end(),
                                    [&n](const TProperty& P) { return P.Name == n; });
        if (p == i.Properties.end())
            throw TCallError{QString::fromLatin1(ErrInvalidArgs),
                             QStringLiteral("%1 hat keine Eigenschaft %2.").arg(interfaceName(Kind), n)};
        return *p;
    };
    if (member == QLatin1String("Get") && args.size() == 2) {
        checkInterface(args.at(0));
        const TProperty& p = find(args.at(1));
        // Get returns a variant by the D-Bus standard, hence the wrapper; GetAll needs none, as Qt
        // marshals the values of a QVariantMap as variants.
        return Message.createReply(QVariant::fromValue(QDBusVariant(wire(p.Get(c), p.Type.Type))));
    }
    if (member == QLatin1String("GetAll") && args.size() == 1) {
        checkInterface(args.at(0));
        QVariantMap all;
        for (const TProperty& p : i.Properties)
            all.insert(p.Name, wire(p.Get(c), p.Type.Type));
        return Message.createReply(QVariant::fromValue(all));
    }
    if (member == QLatin1String("Set") && args.size() == 3) {
        checkInterface(args.at(0));
        const TProperty& p = find(args.at(1));
        if (!p.Set)
            return Message.createErrorReply(QDBusError::PropertyReadOnly,
                                            QStringLiteral("Die Eigenschaft %1 kann nur gelesen werden.").arg(p.Name));
        QVariant v;
        // The value arrives wrapped in a variant; without unwrapping, its type id would be that of
        // QDBusVariant and no type would match.
        if (!convertArg(args.at(2).value<QDBusVariant>().variant(), p.Type.Type, v))
            return Message.createErrorReply(QString::fromLatin1(ErrInvalidArgs),
                                            QStringLiteral("%1 nimmt Werte des Typs %2.").arg(p.Name, p.Type.Type));
        refuseWhileModal(p.Name);
        // Caught by reference and rethrown with a bare throw, so Call receives the object with the
        // changed text. A message that already contains the property name is left alone.
        try {
            p.Set(c, v);
        } catch (TCallError& e) {
            // a refused value names the property the client put, beside the field's German name
            if (e.Name == QLatin1String(ErrInvalidArgs) && !e.Message.contains(p.Name))
                e.Message = QStringLiteral("Eigenschaft \"%1\": %2").arg(p.Name, e.Message);
            throw;
        }
        Changed();
        return Message.createReply();
    }
    return Message.createErrorReply(QDBusError::UnknownMethod,
                                    QStringLiteral("%1 kennt %2 nicht.").arg(QLatin1String(PropertiesInterface), member));
}

} // namespace kv::app::automation
