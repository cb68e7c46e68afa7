#pragma once
// The automation server: another program drives Koral Vist over the D-Bus session bus.
//
// Started with "-Automation" or "-Embedding" (or by D-Bus activation) the program takes the bus name
// de.terravon.KoralVist and serves, below the path /de/terravon/KoralVist, one application object and
// wrappers of the open project's model objects:
//
//   /de/terravon/KoralVist/App            de.terravon.KoralVist.IKVApp
//   /de/terravon/KoralVist/Doc/N          de.terravon.KoralVist.IKVDoc       the open project
//   /de/terravon/KoralVist/Borehole/N     de.terravon.KoralVist.IKVBorehole  one borehole
//   /de/terravon/KoralVist/Layer/N        de.terravon.KoralVist.IKVLayer     one layer
//   /de/terravon/KoralVist/Symbol/N       de.terravon.KoralVist.IKVSymbol    one special symbol or well element
//   /de/terravon/KoralVist/Well/N         de.terravon.KoralVist.IKVWell      one well installation sketch
//
// N is an id the server gives a model object the first time a call returns it; the same object keeps
// its id. Every call checks its id against the live project first: an object that was deleted (or
// whose project was closed) answers every call with the error de.terravon.KoralVist.Error.ObjectDeleted
// and is never touched. Ids are never given twice.
//
// The server never opens a dialog: questions of the program are refused (answered "Abbrechen") and what
// it would have shown comes back in the error reply of the call. Errors:
//   de.terravon.KoralVist.Error.ObjectDeleted    the object's model object is gone
//   de.terravon.KoralVist.Error.IndexOutOfRange  an index outside the list
//   de.terravon.KoralVist.Error.NoDocument       no project is open
//   de.terravon.KoralVist.Error.Failed           the program refused or failed (its message)
//   org.freedesktop.DBus.Error.InvalidArgs       a value the member does not take
// Enumerations travel as integers (Viewmode, ClassIndex; see the README).

#include "core/foundation/leaving.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;

namespace kv {
class TProject;
} // namespace kv

namespace kv::app {

class TFrameForm;

namespace automation {

inline const char* const ServiceName = "de.terravon.KoralVist";
inline const char* const RootPath = "/de/terravon/KoralVist";
inline const char* const InterfacePrefix = "de.terravon.KoralVist.";
inline const char* const ErrObjectDeleted = "de.terravon.KoralVist.Error.ObjectDeleted";
inline const char* const ErrIndexOutOfRange = "de.terravon.KoralVist.Error.IndexOutOfRange";
inline const char* const ErrNoDocument = "de.terravon.KoralVist.Error.NoDocument";
inline const char* const ErrFailed = "de.terravon.KoralVist.Error.Failed";
inline const char* const ErrInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

/// The kinds of served objects; their path segment and interface are the kind's name.
enum class TKind { App, Doc, Borehole, Layer, Symbol, Well };

/// A call refused: the D-Bus error name and the text.
struct TCallError {
    QString Name;
    QString Message;
};

class TAutomationServer;

/// One call on one served object: its model object (checked to be alive) and the arguments.
struct TCall {
    TAutomationServer& Server;
    void* Object = nullptr;
    /// What holds the object: the borehole of a layer, special symbol or well sketch, the well sketch
    /// of a well element, the project of a borehole.
    void* Owner = nullptr;
    QVariantList Args;
    template <class T> T* OwnerAs() const { return static_cast<T*>(Owner); }
    template <class T> T* As() const { return static_cast<T*>(Object); }
};

/// A member of an interface. Types are D-Bus signatures: "s", "b", "i", "d", "o".
struct TArg {
    QString Name;
    QString Type;
    QString Enum; ///< the documented enumeration an integer stands for
};
struct TMethod {
    QString Name;
    std::vector<TArg> In;
    TArg Out; ///< empty Type: no result
    std::function<QVariant(TCall&)> Run;
    /// The call changes the document: it is marked modified afterwards.
    bool Changes = false;
};
struct TProperty {
    QString Name;
    TArg Type;
    std::function<QVariant(TCall&)> Get;
    /// Unset: read-only.
    std::function<void(TCall&, const QVariant&)> Set;
};
struct TInterface {
    QString Name; ///< without the prefix: "IKVApp"
    std::vector<TMethod> Methods;
    std::vector<TProperty> Properties;
};

/// The six interfaces (automation_interfaces.cpp).
const TInterface& InterfaceOf(TKind Kind);

class TAutomationServer : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit TAutomationServer(TFrameForm& Form, QObject* Parent = nullptr);
    ~TAutomationServer() override;

    /// Serves the objects on the connection and takes the bus name; false (Error says why) when the
    /// connection is down or the name is taken.
    bool Register(QDBusConnection Connection, QString* Error);

    QString introspect(const QString& Path) const override;
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override;
    /// Answers a method call on a served object as a call over the bus is answered (the reply or the
    /// error), without sending anything.
    QDBusMessage Call(const QDBusMessage& Message);

    // --- for the interfaces ---
    TFrameForm& Form() const { return FForm; }
    /// The open project; raises NoDocument without one.
    TProject& Document() const;
    /// The path of the object, giving it an id the first time.
    QString PathOf(TKind Kind, void* Object);
    /// The object's id is dead from now on (before it is freed), with the objects it owns; the
    /// window's mouse state (hover highlight, dragged point) lets go of whatever it held.
    void Kill(void* Object);
    /// Every id dies (the project is replaced or closed).
    void KillAll();
    /// The objects of the live ids (for the window's consistency check); the application is left out.
    std::vector<void*> HeldObjects() const;
    /// Marks the project modified and repaints (every change of the document ends so).
    void Changed();
    /// The errors and questions the program showed since the call began (else every text), one a
    /// line; Fallback when none.
    QString Shown(const QString& Fallback) const;
    /// The program showed an error or asked a question (refused) during the call.
    bool HasRefusal() const;
    /// Ends the program after the reply went out.
    void Quit();

private:
    /// A live id's object.
    struct TEntry {
        TKind Kind;
        void* Object;
    };
    /// A model object as one kind: the key of the table from objects to their ids.
    struct TObjectKey {
        TKind Kind;
        void* Object;
        friend bool operator==(const TObjectKey&, const TObjectKey&) = default;
    };
    struct TObjectKeyHash {
        size_t operator()(const TObjectKey& K) const noexcept {
            return std::hash<void*>()(K.Object) ^ (static_cast<size_t>(K.Kind) * 0x9E3779B97F4A7C15ull);
        }
    };
    /// The id dies: it goes from both tables.
    void drop(uint32_t Id);
    struct TLive {
        void* Object = nullptr;
        void* Owner = nullptr;
    };
    /// Every id whose object is no longer in the open project dies.
    void sweep();
    /// The model objects of a kind in the open project, with their owners.
    std::vector<TLive> liveObjects(TKind Kind) const;
    /// The live object of the id; false when the id is unknown or dead or its object is gone.
    bool resolve(TKind Kind, uint32_t Id, TLive& Out) const;
    /// The kind and id of a path; Known: the id was given for that kind.
    bool parsePath(const QString& Path, TKind& Kind, uint32_t& Id, bool& Known) const;
    /// Refuses a call that would change the project while a modal window of the program is open.
    void refuseWhileModal(const QString& Member) const;
    QDBusMessage dispatch(const QDBusMessage& Message);
    QDBusMessage call(const QDBusMessage& Message, TKind Kind, const TLive& Live);
    QDBusMessage properties(const QDBusMessage& Message, TKind Kind, const TLive& Live);

    TFrameForm& FForm;
    // Both tables hold the live ids only, so that a call costs the same however many objects came and
    // went before it. Of a dead id only its kind is kept (one byte, FGivenKinds[id]): a call on it is
    // answered as deleted, a call under another kind as unknown.
    std::unordered_map<uint32_t, TEntry> FEntries;
    std::unordered_map<TObjectKey, uint32_t, TObjectKeyHash> FIds;
    std::vector<uint8_t> FGivenKinds{0};
    uint32_t FNextId = 1;
    QDBusConnection FConnection;
    QTimer* FBusCheck = nullptr;
    class TCallMessages;
    TCallMessages* FMessages = nullptr; ///< owned by the message service while installed
    /// An object leaving the model takes its ids with it; the window's project takes all.
    TLeavingSubscription FLeaving;
};

/// The D-Bus name of a kind ("App", "Doc", ...).
QString KindName(TKind Kind);

} // namespace automation
} // namespace kv::app
