/*
 * Stores and loads objects by class name and holds them in lists that may own them. Classes are
 * registered with a loader and a storer; a record in a stream is the class name followed by
 * whatever the storer writes, and reading finds the class, makes a blank instance and runs the
 * loader on it. Lists, cloning and the clipboard all go through this one pair of functions.
 * Registration has to come before any reading or writing. The registry, the name cache and the
 * note about a failed read are shared by the whole program and have no lock.
 */
#include "core/foundation/field_ranges.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stored_numbers.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"

#include "core/foundation/damaged_file.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "platform/clipboard/clipboard.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace kv {

namespace {

// Names that differ only in case are one key, so a stream may spell a class name in another case
// and still find it.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

using Registry = std::map<QString, tRegisterRec, CaseInsensitiveLess>;

Registry*& registry() {
    // A null pointer means no registry exists yet, or it has been freed; RegisterObjectClass makes
    // a new one when needed.
    static Registry* r = nullptr;
    return r;
}

/// The classes found by the exact names of the stream, so that reading many objects does not compare
/// names without regard to case again and again; cleared whenever the registry changes.
std::unordered_map<std::string, const tRegisterRec*>& foundByName() {
    // The pointers aim into the registry's map, whose nodes stay where they are on insertion but
    // die with the map.
    static std::unordered_map<std::string, const tRegisterRec*> m;
    return m;
}

const char* const ListIndexOutOfRange = "Index auserhalb des Bereichs";
const char* const NotInList = "tObject %1 not in item list";

} // namespace

uint16_t ObjectClipboardFormat = 0;

void InitializeTContain() {
    // Both steps are guarded, so repeated calls do no harm, and a format that is still 0 is
    // requested again.
    if (!registry()) registry() = new Registry;
    if (!ObjectClipboardFormat) ObjectClipboardFormat = RegisterClipboardFormat("Koral Vist Objekt");
}

void FreeRegisteredClasses() {
    // Cleared before the registry goes, as its pointers lead into it.
    foundByName().clear();
    delete registry();
    registry() = nullptr;
}

void RegisterObjectClass(TLoadProc Loader, TStoreProc Storer, const TClassRef& AClass) {
    InitializeTContain();
    foundByName().clear();
    // emplace keeps an entry that is already there: a second registration under the same name,
    // whatever its case, has no effect.
    registry()->emplace(AClass.Name, tRegisterRec{AClass, std::move(Loader), std::move(Storer)});
}

const tRegisterRec* FindRegisteredClass(const QString& Name) {
    if (!registry()) return nullptr;
    // Cut to the same length to which WriteObjectToStream cuts a name.
    auto it = registry()->find(Name.left(MaxClassNameLength));
    return it == registry()->end() ? nullptr : &it->second;
}

// The object comes back blank and its loader in the second argument; the caller still has to run
// that loader to fill the fields.
std::unique_ptr<TObject> CreateRegisteredObject(const QString& Name, TLoadProc& Loader) {
    const tRegisterRec* rec = FindRegisteredClass(Name);
    if (!rec) throw EClassNotFound(QString(msg::ClassNotFound).arg(Name));
    Loader = rec->DoLoad;
    return std::unique_ptr<TObject>(rec->Obj.NewBlank());
}

TObjectReadFailure& ObjectReadFailure() {
    static TObjectReadFailure failure;
    return failure;
}

QString DamagedFileMessage(const QString& Kind, const QString& FileName, const QString& Cause, int64_t Offset,
                           int64_t Size) {
    // the class library's English explained in German
    const QString what = ReasonText(Cause);
    QString where = QStringLiteral("Das Lesen endete bei Byte %1 von %2").arg(Offset).arg(Size);
    const TObjectReadFailure& f = ObjectReadFailure();
    // A negative Start means no record was noted; 0 is a real position, that of a record at the
    // very beginning.
    if (f.Start >= 0)
        where += QStringLiteral(", im Objekt der Klasse %1, dessen Datensatz bei Byte %2 beginnt")
                     .arg(f.ClassName)
                     .arg(f.Start);
    return QStringLiteral("%1 \"%2\" ist beschädigt und kann nicht gelesen werden.\r\n%3\r\n%4.")
        .arg(Kind, FileName, what, where);
}

std::unique_ptr<TObject> ReadObjectFromStream(TStream& S) {
    const int64_t start = S.Position();
    // A record starts with one length byte and the name without a terminator, so a class name of
    // six letters takes seven bytes before the fields begin.
    uint8_t n = S.ReadByte();
    if (n > MaxClassNameLength)
        throw EReadError(QString("Ungültige Länge %1 eines Klassennamens im Datenstrom (höchstens %2)")
                             .arg(n)
                             .arg(MaxClassNameLength));
    char name[MaxClassNameLength];
    S.ReadBuffer(name, n);
    const std::string key(name, n);
    auto found = foundByName().find(key);
    // The cache is keyed by the exact spelling in the stream; on a miss the registry is searched
    // without regard to case and the answer is remembered under that spelling.
    if (found == foundByName().end()) {
        const tRegisterRec* rec = FindRegisteredClass(QString::fromLatin1(name, n));
        // Thrown outside the try block below, so an unknown class is noted under the record that
        // encloses it, not under its own name.
        if (!rec) throw EClassNotFound(QString(msg::ClassNotFound).arg(QString::fromLatin1(name, n)));
        found = foundByName().emplace(key, rec).first;
    }
    const tRegisterRec* rec = found->second;
    std::unique_ptr<TObject> obj(rec->Obj.NewBlank());
    try {
        rec->DoLoad(obj.get(), S); // a failing loader leaves obj to be freed on unwinding
    } catch (...) {
        TObjectReadFailure& f = ObjectReadFailure();
        // Nested records unwind from the inside outwards, and only the first to arrive finds Start
        // negative. Start therefore has to be negative again before another read, or the message
        // would describe the earlier failure.
        if (f.Start < 0) f = {QString::fromLatin1(name, n), start}; // the innermost record
        throw;
    }
    return obj;
}

void WriteObjectToStream(TObject* Obj, TStream& S) {
    if (!Obj) throw EClassNotFound("Nil Source Class!");
    QByteArray name = Obj->ClassName().toLatin1().left(MaxClassNameLength);
    const tRegisterRec* rec = FindRegisteredClass(QString::fromLatin1(name));
    // Both checks come before the first byte is written, so a refused object leaves the stream as
    // it was.
    if (!rec) throw EClassNotFound(QString("Source Class <%1> not registered").arg(QString::fromLatin1(name)));
    S.WriteByte(static_cast<uint8_t>(name.size()));
    S.WriteBuffer(name.constData(), name.size());
    rec->DoStore(Obj, S);
}

// The copy is made through the stored form, so it holds what the class's storer writes and its
// loader restores; anything else is as the blank constructor and the loader leave it.
std::unique_ptr<TObject> CloneObject(TObject* Obj) {
    if (!Obj) throw EClassNotFound("Nil Source Class!");
    TMemoryStream ms;
    WriteObjectToStream(Obj, ms);
    // Writing left the position at the end of the record.
    ms.SetPosition(0);
    return ReadObjectFromStream(ms);
}

void RaiseUnexpectedClass(const QString& Found, const QString& Expected) {
    throw EReadError(QString("Unerwartete Klasse <%1> im Datenstrom, erwartet <%2>").arg(Found, Expected));
}

// --- TObjectList ---

TObjectList::TObjectList() : DestroyObjects(true) {}

TObjectList::TObjectList(TBlank) {}

TObjectList::TObjectList(bool ADestroyObjects, int32_t InitialCapacity) : DestroyObjects(ADestroyObjects) {
    SetCapacity(InitialCapacity);
}

std::unique_ptr<TObjectList> TObjectList::CreateFromStream(const QString& FileName) {
    auto list = std::make_unique<TObjectList>();
    // If loading throws, the list is destroyed on unwinding and frees the items it had already
    // read.
    list->LoadFromStream(FileName);
    return list;
}

TObjectList::~TObjectList() { FreeAll(); }

void TObjectList::SetCapacity(int32_t NewCapacity) {
    if (NewCapacity > 0) FItems.reserve(static_cast<size_t>(NewCapacity));
}

void TObjectList::Error(const QString& Msg, int32_t Data) const { throw EListError(QString(Msg).arg(Data)); }

TObject* TObjectList::Items(int32_t Index) const {
    // Error throws, so the access below is not reached with a bad index.
    if (Index < 0 || Index >= Count()) Error(msg::ListIndexError, Index);
    return FItems[static_cast<size_t>(Index)];
}

int32_t TObjectList::Add(TObject* Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

void TObjectList::Insert(int32_t Index, TObject* Item) {
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) Error(msg::ListIndexError, Index);
    FItems.insert(FItems.begin() + Index, Item);
}

// Takes the item out without freeing it, and the caller becomes responsible for it. This holds for
// an item read from a stream as well, since it is struck from FReadItems; FreeAt is the variant
// that frees.
void TObjectList::Delete(int32_t Index) {
    if (Index < 0 || Index >= Count()) Error(msg::ListIndexError, Index);
    if (!FReadItems.empty()) FReadItems.erase(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
}

int32_t TObjectList::Remove(TObject* Item) {
    int32_t i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

int32_t TObjectList::IndexOf(const TObject* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TObjectList::Exchange(int32_t Index1, int32_t Index2) {
    if (Index1 < 0 || Index1 >= Count()) Error(msg::ListIndexError, Index1);
    if (Index2 < 0 || Index2 >= Count()) Error(msg::ListIndexError, Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

void TObjectList::Move(int32_t CurIndex, int32_t NewIndex) {
    // Equal indices return before any range check.
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= Count()) Error(msg::ListIndexError, NewIndex);
    TObject* item = Items(CurIndex);
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex counts in the list after the removal: moving 0 to 2 in A, B, C gives B, C, A.
    FItems.insert(FItems.begin() + NewIndex, item);
}

// Forgets the items without freeing them; FreeAll frees them first and then comes here.
void TObjectList::Clear() {
    FItems.clear();
    FReadItems.clear();
}

void TObjectList::Sort(const std::function<int(TObject*, TObject*)>& Compare) {
    // Items that compare equal keep their order. Compare must give a consistent ordering, negative
    // when its first argument comes first.
    std::stable_sort(FItems.begin(), FItems.end(), [&](TObject* a, TObject* b) { return Compare(a, b) < 0; });
}

void TObjectList::PutItem(int32_t Index, TObject* Item) {
    if (Index < 0 || Index >= Count()) throw EListError(ListIndexOutOfRange);
    // The replaced item is not freed, and the list gives up its claim to it; putting the same item
    // back changes nothing.
    if (!FReadItems.empty() && FItems[static_cast<size_t>(Index)] != Item)
        FReadItems.erase(FItems[static_cast<size_t>(Index)]);
    FItems[static_cast<size_t>(Index)] = Item;
}

void TObjectList::FreeItem(TObject* Item) {
    // FReadItems holds the items this list created while reading with DestroyObjects off. They
    // have no other owner from the reading, so the list frees them all the same. The entry is
    // removed before the delete so that no dead pointer stays behind.
    const bool read = !FReadItems.empty() && FReadItems.erase(Item) > 0;
    if (DestroyObjects || read) delete Item;
}

void TObjectList::ReadData(TStream& S) {
    // The flag from the stream replaces the present one and from then on governs items already in
    // the list too; the items read are appended after those.
    DestroyObjects = S.ReadBool();
    const int32_t count = ReadHeldWhole(S, ranges::ListCount, TStored::Small);
    if (count == 0) return;
    // Stops a damaged count before the loop starts; a TAbsMemStream with 10 bytes left, for
    // example, accepts at most 5 records.
    S.CheckCount(count, 2); // every record takes at least its length byte and one name character
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TObject> item = ReadObjectFromStream(S);
        // Noted while item still holds the object, so it is freed if the insertion throws.
        if (!DestroyObjects) FReadItems.insert(item.get());
        Add(item.release());
    }
}

void TObjectList::WriteData(TStream& S) {
    S.WriteBool(DestroyObjects);
    S.WriteInt32(Count());
    // A null item or an unregistered class throws here, after the count and the earlier items have
    // gone out.
    for (TObject* item : FItems) WriteObjectToStream(item, S);
}

int32_t TObjectList::IsIn(const TObject* Item) const { return IndexOf(Item); }

void TObjectList::FreeAt(int32_t Index) {
    if (Index < 0 || Index >= Count()) throw EListError(ListIndexOutOfRange);
    // The item is still in the list while its destructor runs.
    FreeItem(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
}

void TObjectList::FreeAll() {
    // An item's destructor must not add to or remove from this list, as the loop is still running
    // over it.
    for (TObject* item : FItems) FreeItem(item);
    Clear();
}

void TObjectList::FreeObject(TObject* Item) {
    try {
        // An item that is not in the list gives index -1, which FreeAt rejects; the handler
        // replaces that error with one naming the class. Item must therefore be null or a live
        // object even when it is not in the list.
        FreeAt(IndexOf(Item));
    } catch (const EListError&) {
        throw EListError(QString(NotInList).arg(Item ? Item->ClassName() : QString("nil")));
    }
}

TObject* TObjectList::Next(TObject* Item, bool Forward) const {
    int32_t i = IndexOf(Item);
    if (i < 0) throw EListError(QString(NotInList).arg(Item ? Item->ClassName() : QString("nil")));
    int32_t j = Forward ? i + 1 : i - 1;
    // No wrapping round: null is the answer before the first and after the last item.
    if (j < 0 || j >= Count()) return nullptr;
    return FItems[static_cast<size_t>(j)];
}

void TObjectList::SaveToStream(const QString& FileName) {
    // The whole list is written to memory first, so a storer that throws leaves the existing file
    // untouched.
    TMemoryStream ms;
    WriteData(ms);
    SaveFileAtomically(FileName, ms.Memory(), ms.Size(), QString(msg::FCreateError), QString(msg::FCreateError));
}

void TObjectList::LoadFromStream(const QString& FileName) {
    TFileStream f(FileName, TFileStream::fmOpenRead);
    ReadData(f);
    // bytes after the end (a file of zeros reads as an empty list before them) are not taken silently
    if (const int64_t end = f.Position(), size = f.Size(); end < size) ShowWarning(TrailingBytesText(FileName, end, size));
}

void TObjectList::DumpFields(TObjectDumper& D) const {
    D.Field("DestroyObjects", DestroyObjects);
    D.Field("Count", Count());
    for (int32_t i = 0; i < Count(); ++i) {
        const TObject* item = FItems[static_cast<size_t>(i)];
        // Owned is reported by the same rule FreeItem uses to decide on deleting.
        D.Object(QString("[%1]").arg(i), item, DestroyObjects || FReadItems.count(item) != 0);
    }
}

// --- TAbsMemStream ---

TAbsMemStream::TAbsMemStream(void* UseBuf, int32_t MaxSize)
    : FMemory(static_cast<uint8_t*>(UseBuf)), FSize(MaxSize < 0 ? 0 : MaxSize) {}

int64_t TAbsMemStream::Read(void* Buffer, int64_t Count) {
    if (FPosition < 0 || Count < 0) return 0;
    // All or nothing: at position 8 of 10 a request for 4 bytes throws and the position stays at
    // 8. Comparing with the bytes left avoids a sum that could overflow.
    if (Count > static_cast<int64_t>(FSize) - FPosition) throw EStreamError("MemStream reading behond limits");
    if (Count > 0) std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(Count));
    FPosition += static_cast<int32_t>(Count);
    return Count;
}

void TAbsMemStream::CheckCount(int64_t Count, int64_t ItemSize) {
    // Divides instead of multiplying, so a huge count cannot overflow: with 10 bytes left and 3
    // per item, 3 items pass and 4 are refused. An item size of 0 lets any count pass that is not
    // negative.
    if (Count < 0 || ItemSize < 0 || (ItemSize > 0 && Count > (FSize - FPosition) / ItemSize))
        throw EStreamError("MemStream reading behond limits");
}

int64_t TAbsMemStream::Write(const void* Buffer, int64_t Count) {
    if (FPosition < 0 || Count < 0) return 0;
    // The buffer has a fixed size and does not grow; a write that does not fit copies nothing.
    if (Count > static_cast<int64_t>(FSize) - FPosition) throw EStreamError("MemStream writing behond limits");
    if (Count > 0) std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += static_cast<int32_t>(Count);
    return Count;
}

int64_t TAbsMemStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t p = Origin == soBeginning ? Offset : (Origin == soCurrent ? FPosition + Offset : FSize + Offset);
    // The position just past the last byte is allowed; from there only reads and writes of zero
    // bytes succeed.
    if (p < 0 || p > FSize) throw EStreamError("MemStream seeking behond limits");
    FPosition = static_cast<int32_t>(p);
    return FPosition;
}

// --- clipboard ---

bool CopyObjectToClipboard(uint16_t Format, TObject* Obj) {
    if (!Obj) throw EClassNotFound("Nil Source Class!");
    TMemoryStream ms;
    WriteObjectToStream(Obj, ms);
    QByteArray block;
    try {
        block = QByteArray(reinterpret_cast<const char*>(ms.Memory()), ms.Size());
    } catch (const std::bad_alloc&) {
        // Turns a failed allocation of the copy into the program's own exception type.
        throw EOutOfMemory("Not enough memory to copy object to clipboard");
    }
    return SetClipboardData(Format, block);
}

std::unique_ptr<TObject> PasteObjectFromClipboard(uint16_t Format) {
    std::optional<QByteArray> data = GetClipboardData(Format);
    // Null means the clipboard holds nothing in this format; data that cannot be read raises an
    // exception instead.
    if (!data) return nullptr;
    // the data comes from another process: the record is read within the block, never beyond it
    if (data->size() > std::numeric_limits<int32_t>::max())
        throw EReadError(QStringLiteral("Die Daten in der Zwischenablage sind zu groß"));
    // The stream works directly in the memory of data, which has to outlive it.
    TAbsMemStream s(data->data(), static_cast<int32_t>(data->size()));
    // Bytes after the end of the record are ignored.
    return ReadObjectFromStream(s);
}

} // namespace kv
