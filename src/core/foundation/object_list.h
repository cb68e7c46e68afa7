#pragma once
// The class registry, object records, the owning object list, the bounded memory stream and the
// object clipboard.
//
// Object record: one length byte n (1..63), n bytes of class name (ASCII), then exactly what the
// class's store routine writes (no length, no end marker).

#include "core/foundation/object.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace kv {

constexpr int MaxClassNameLength = 63;

using TLoadProc = std::function<void(TObject* Obj, TStream& S)>;
using TStoreProc = std::function<void(TObject* Obj, TStream& S)>;

/// A registered class: its name and the maker of a blank instance.
struct TClassRef {
    QString Name;
    std::function<TObject*()> NewBlank;
};

template <class T> TClassRef ClassRefOf() {
    return TClassRef{QString::fromLatin1(T::StaticClassName), [] { return static_cast<TObject*>(new T(TBlank{})); }};
}

struct tRegisterRec {
    TClassRef Obj;
    TLoadProc DoLoad;
    TStoreProc DoStore;
};

/// Creates the registry and registers the object clipboard format. Safe to call more than once.
void InitializeTContain();
/// Frees every registry entry.
void FreeRegisteredClasses();

/// Adds a class; a name already present (compared without regard to case) keeps its first entry.
void RegisterObjectClass(TLoadProc Loader, TStoreProc Storer, const TClassRef& AClass);

/// Registers T with loader and storer that call member functions of T.
template <class T> void RegisterObjectClass(void (T::*Loader)(TStream&), void (T::*Storer)(TStream&)) {
    RegisterObjectClass([Loader](TObject* o, TStream& s) { (static_cast<T*>(o)->*Loader)(s); },
                        [Storer](TObject* o, TStream& s) { (static_cast<T*>(o)->*Storer)(s); }, ClassRefOf<T>());
}

/// Looks up the first 63 characters of Name; null when not registered.
const tRegisterRec* FindRegisteredClass(const QString& Name);
/// A blank instance of the registered class and its loader; raises EClassNotFound when unregistered.
std::unique_ptr<TObject> CreateRegisteredObject(const QString& Name, TLoadProc& Loader);
/// Reads one object record; the caller owns the result. A loader that fails frees the half-read object.
std::unique_ptr<TObject> ReadObjectFromStream(TStream& S);
/// Writes the object record of Obj; raises EClassNotFound for none or an unregistered class.
void WriteObjectToStream(TObject* Obj, TStream& S);
/// Deep copy through the object record: holds exactly what the class stores.
std::unique_ptr<TObject> CloneObject(TObject* Obj);

/// Reads one object record and returns it as T, or raises EReadError when it is of another class.
template <class T> std::unique_ptr<T> ReadObjectAs(TStream& S);

/// The owning object list. When DestroyObjects is true the list frees its items. Items the list read
/// from a stream belong to it even when the stored flag says it does not own its items (nobody else
/// holds them): it frees them as if it owned them, as long as they are in it.
class TObjectList : public TObject {
    KV_CLASS(TObjectList)
public:
    TObjectList();
    explicit TObjectList(TBlank);
    TObjectList(bool ADestroyObjects, int32_t InitialCapacity);
    /// Create, then LoadFromStream(FileName).
    static std::unique_ptr<TObjectList> CreateFromStream(const QString& FileName);
    ~TObjectList() override;

    bool DestroyObjects = false;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(FItems.capacity()); }
    void SetCapacity(int32_t NewCapacity);
    /// The item at Index; raises EListError outside 0..Count-1.
    TObject* Items(int32_t Index) const;
    TObject* operator[](int32_t Index) const { return Items(Index); }
    template <class T> T* ItemAs(int32_t Index) const { return dynamic_cast<T*>(Items(Index)); }
    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }

    int32_t Add(TObject* Item);
    void Insert(int32_t Index, TObject* Item);
    /// Removes the slot without freeing the item.
    void Delete(int32_t Index);
    /// Removes Item without freeing it; returns its former index or -1.
    int32_t Remove(TObject* Item);
    int32_t IndexOf(const TObject* Item) const;
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    /// Empties the list without freeing anything.
    virtual void Clear();
    /// Sorts by Compare (negative: A before B); items that compare equal keep their order.
    void Sort(const std::function<int(TObject* A, TObject* B)>& Compare);

    /// Replaces the item at Index (the old one is not freed).
    virtual void PutItem(int32_t Index, TObject* Item);
    /// Frees Item when DestroyObjects is true, or when the list read it from a stream.
    virtual void FreeItem(TObject* Item);
    /// Reads the destroy flag, the count and the object records, appending them. The flag is kept as
    /// stored; the items read belong to the list whatever it says.
    virtual void ReadData(TStream& S);
    /// Writes the destroy flag, the count (int32) and the object records.
    virtual void WriteData(TStream& S);
    /// Index of Item by linear search, or -1.
    virtual int32_t IsIn(const TObject* Item) const;

    void FreeAt(int32_t Index);
    void FreeAll();
    void FreeObject(TObject* Item);
    void DeleteAll() { Clear(); }
    /// The neighbour after (Forward) or before Item; null at either end.
    TObject* Next(TObject* Item, bool Forward) const;

    /// Writes the list to a new file (through a temporary file, renamed when complete).
    void SaveToStream(const QString& FileName);
    void LoadFromStream(const QString& FileName);

    void DumpFields(TObjectDumper& D) const override;

    using const_iterator = std::vector<TObject*>::const_iterator;
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

protected:
    /// Raises a list error with a message and an integer.
    [[noreturn]] virtual void Error(const QString& Msg, int32_t Data) const;

private:
    std::vector<TObject*> FItems;
    /// Items read by ReadData while DestroyObjects was false: still the list's to free. An item taken
    /// out of the list (Delete, Remove, Clear, PutItem) leaves this set with it.
    std::unordered_set<const TObject*> FReadItems;
};

/// A bounded read, write and seek stream over a caller's memory block (not owned).
class TAbsMemStream : public TStream {
public:
    TAbsMemStream(void* UseBuf, int32_t MaxSize);

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }
    /// Raises "MemStream reading behond limits" for a count beyond the block.
    void CheckCount(int64_t Count, int64_t ItemSize = 1) override;

    void* Memory() const { return FMemory; }

private:
    uint8_t* FMemory;
    int32_t FSize;
    int32_t FPosition = 0;
};

/// The clipboard format "Koral Vist Objekt", registered by InitializeTContain.
extern uint16_t ObjectClipboardFormat;

/// Puts Obj's record on the clipboard under Format; false when the clipboard refuses it.
bool CopyObjectToClipboard(uint16_t Format, TObject* Obj);
/// Reads one object from the clipboard's data of Format; null when there is none.
std::unique_ptr<TObject> PasteObjectFromClipboard(uint16_t Format);

// --- implementation of the template ---

[[noreturn]] void RaiseUnexpectedClass(const QString& Found, const QString& Expected);

template <class T> std::unique_ptr<T> ReadObjectAs(TStream& S) {
    std::unique_ptr<TObject> o = ReadObjectFromStream(S);
    if (auto* t = dynamic_cast<T*>(o.get())) {
        o.release();
        return std::unique_ptr<T>(t);
    }
    RaiseUnexpectedClass(o->ClassName(), QString::fromLatin1(T::StaticClassName));
}

} // namespace kv
