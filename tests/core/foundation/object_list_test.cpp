/*
 * Checks how TObjectList stores, reads, owns and frees its items, together with the functions that
 * write, read, clone and paste a single object. An object is stored as its class name followed by
 * its fields, and reading looks the name up among the registered classes to make the object again.
 * The small item classes count themselves in gLive; the fixture registers them and clears the
 * counter before a test and expects zero after it, so each test also checks ownership. The
 * clipboard backend is shared by the whole program, so the clipboard tests set the one they need.
 */
#include "core/foundation/file_format.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "platform/clipboard/clipboard.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

int gLive = 0; // items alive, to see what the lists free

class TTestItem : public TObject {
    KV_CLASS(TTestItem)
public:
    // Sets values other than zero, while the TBlank constructor leaves the member defaults. The
    // difference shows which constructor made an object.
    TTestItem() : Value(7), Name("neu"), Unstored(99) { ++gLive; }
    explicit TTestItem(TBlank) { ++gLive; }
    ~TTestItem() override { --gLive; }
    int32_t Value = 0;
    QString Name;
    int32_t Unstored = 0; // not written by Store: a clone has it blank
    void Store(TStream& S) {
        S.WriteInt32(Value);
        WriteStr(S, Name);
    }
    void Load(TStream& S) {
        Value = S.ReadInt32();
        Name = ReadStr(S, FileAtLeast70);
    }
};

// Adds no fields, so its record differs from that of TTestItem only in the class name. Its default
// constructor runs the one of TTestItem, so Value starts at 7.
class TOtherItem : public TTestItem {
    KV_CLASS(TOtherItem)
public:
    using TTestItem::TTestItem;
};

class TFailingItem : public TObject {
    KV_CLASS(TFailingItem)
public:
    explicit TFailingItem(TBlank) { ++gLive; }
    ~TFailingItem() override { --gLive; }
    void Store(TStream&) {}
    // Needs four bytes although Store writes none, so loading fails on a short record after the
    // object has been made.
    void Load(TStream& S) { S.ReadInt32(); }
};

class TIntItem : public TObject {
    KV_CLASS(TIntItem)
public:
    explicit TIntItem(int32_t v) : Value(v) { ++gLive; }
    explicit TIntItem(TBlank) { ++gLive; }
    ~TIntItem() override { --gLive; }
    int32_t Value = 0;
    void Store(TStream& S) { S.WriteInt32(Value); }
    void Load(TStream& S) { Value = S.ReadInt32(); }
};

// SetUp leaves this class out on purpose; the tests need one that the registry does not know.
class TUnregistered : public TObject {
    KV_CLASS(TUnregistered)
};

class ObjectListTest : public ::testing::Test {
protected:
    // Runs before every test, so the same classes are registered again and again. That is harmless
    // because a repeated name keeps its first entry.
    void SetUp() override {
        RegisterObjectClass<TTestItem>(&TTestItem::Load, &TTestItem::Store);
        RegisterObjectClass<TOtherItem>(&TOtherItem::Load, &TOtherItem::Store);
        RegisterObjectClass<TFailingItem>(&TFailingItem::Load, &TFailingItem::Store);
        RegisterObjectClass<TIntItem>(&TIntItem::Load, &TIntItem::Store);
        gLive = 0;
    }
    // Runs when the test's local lists and items are already gone. A count above zero means a
    // leak, one below zero an item freed twice.
    void TearDown() override { EXPECT_EQ(gLive, 0) << "items leaked or freed twice"; }

    // The caller owns the new item until it is added to a list that frees its items.
    static TTestItem* item(int32_t v, const QString& n = "x") {
        auto* i = new TTestItem;
        i->Value = v;
        i->Name = n;
        return i;
    }
};

} // namespace

TEST_F(ObjectListTest, WriteAndReadAList) {
    TObjectList list;
    list.Add(item(1, "a"));
    list.Add(new TOtherItem);
    list.Add(item(3, QString::fromUtf8("ä")));
    TMemoryStream s;
    list.WriteData(s);
    // destroy flag, int32 count, then "TTestItem" record of the first item
    EXPECT_EQ(test::ToHex(s.Data()).left(3 * 19 - 1),
              "01 03 00 00 00 09 54 54 65 73 74 49 74 65 6d 01 00 00 00");

    s.SetPosition(0);
    TObjectList read(TBlank{});
    read.ReadData(s);
    EXPECT_TRUE(read.DestroyObjects);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read[0]->ClassName(), "TTestItem");
    EXPECT_EQ(read[1]->ClassName(), "TOtherItem");
    EXPECT_EQ(read.ItemAs<TTestItem>(2)->Name, QString::fromUtf8("ä"));
    EXPECT_EQ(read.ItemAs<TOtherItem>(1)->Value, 7);
    // Reading must use up exactly what was written, or whatever follows a list in a larger stream
    // would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());

    TMemoryStream empty;
    TObjectList().WriteData(empty);
    // The flag and a four-byte count of zero; an empty list has no records.
    EXPECT_EQ(empty.Size(), 5);
}

TEST_F(ObjectListTest, CountIsTwoBytesBeforeVersion2) {
    TMemoryStream rec;
    for (int32_t v : {5, 6}) {
        TIntItem it(v);
        WriteObjectToStream(&it, rec);
    }
    // The flag, then the count 2 in two bytes, low byte first.
    std::vector<uint8_t> bytes = test::Hex("01 02 00");
    bytes.insert(bytes.end(), rec.Data().begin(), rec.Data().end());
    {
        TMemoryStream old(bytes);
        // The file version holds for this block only, so the second read below goes by the current
        // format again.
        TFileFormatGuard v1(1, 0);
        TObjectList l(TBlank{});
        l.ReadData(old);
        EXPECT_TRUE(l.DestroyObjects);
        ASSERT_EQ(l.Count(), 2);
        EXPECT_EQ(l.ItemAs<TIntItem>(1)->Value, 6);
        EXPECT_EQ(old.Position(), old.Size());
    }
    // with the flag on, the same bytes begin a four-byte count far beyond the data
    TMemoryStream newer(bytes);
    // The count now takes in the length and first letter of the class name: 02 00 08 54 is
    // 0x54080002, about 1.4 thousand million.
    TObjectList l2(TBlank{});
    EXPECT_THROW(l2.ReadData(newer), EReadError);
    EXPECT_EQ(l2.Count(), 0);
}

TEST_F(ObjectListTest, UnregisteredAndOddClassNames) {
    // Flag and count 2, a complete TIntItem with value 1, then the unknown name TNone and one byte
    // more.
    TMemoryStream s(test::Hex("01 02 00 00 00 08 54 49 6e 74 49 74 65 6d 01 00 00 00  05 54 4e 6f 6e 65 ff"));
    TObjectList l(TBlank{});
    try {
        l.ReadData(s);
        FAIL() << "no error";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class <TNone> not registered");
    }
    EXPECT_EQ(l.Count(), 1); // what was read before stays
    // 5 bytes of flag and count, 13 for the first record and 6 for the name and its length. The
    // last byte, ff, stays unread.
    EXPECT_EQ(s.Position(), 24); // the stream stands after the name

    // a name in other case reads as the registered class
    TMemoryStream lower(test::Hex("08 74 69 6e 74 69 74 65 6d 2a 00 00 00"));
    auto o = ReadObjectFromStream(lower);
    // The name comes from the registered class, not from the spelling in the stream.
    EXPECT_EQ(o->ClassName(), "TIntItem");
    EXPECT_EQ(static_cast<TIntItem*>(o.get())->Value, 42);

    // a length byte above 63 never reads past the name buffer
    std::vector<uint8_t> longName(1, 64);
    // The first byte stays 64. With 64 letters and four bytes after it the stream holds all that
    // the length claims, so it is not short data that is tested here.
    longName.resize(1 + 64 + 4, 'A');
    TMemoryStream bad(longName);
    EXPECT_THROW(ReadObjectFromStream(bad), EReadError);
}

TEST_F(ObjectListTest, RegisteringTheSameNameAgainKeepsTheFirst) {
    // The name differs from TIntItem only in case. If this entry took over, cloning would make a
    // TFailingItem or run the loader that fails the test.
    RegisterObjectClass([](TObject*, TStream&) { FAIL() << "second loader used"; }, [](TObject*, TStream&) {},
                        TClassRef{"TINTITEM", [] { return static_cast<TObject*>(new TFailingItem(TBlank{})); }});
    TIntItem it(3);
    auto c = CloneObject(&it);
    EXPECT_EQ(c->ClassName(), "TIntItem");
}

TEST_F(ObjectListTest, AFailingLoaderLeaksNothing) {
    // The name is complete, but only two of the four bytes that Load wants follow. The object
    // exists by then, so the reader has to free it when the error passes through.
    TMemoryStream s(test::Hex("0c 54 46 61 69 6c 69 6e 67 49 74 65 6d 01 02"));
    EXPECT_THROW(ReadObjectFromStream(s), EReadError);
    EXPECT_EQ(gLive, 0);
}

TEST_F(ObjectListTest, WritingNoneOrUnregisteredWritesNothing) {
    TMemoryStream s;
    try {
        WriteObjectToStream(nullptr, s);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Nil Source Class!");
    }
    TUnregistered u;
    try {
        WriteObjectToStream(&u, s);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Source Class <TUnregistered> not registered");
    }
    // The class is checked before the first byte goes out, so a refused object leaves no
    // half-written record behind.
    EXPECT_EQ(s.Size(), 0);
    EXPECT_THROW(CloneObject(nullptr), EClassNotFound);
}

TEST_F(ObjectListTest, CloneHoldsExactlyWhatIsStored) {
    TTestItem orig;
    orig.Value = 12;
    orig.Name = "Ton";
    auto c = CloneObject(&orig);
    auto* t = dynamic_cast<TTestItem*>(c.get());
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t, &orig);
    EXPECT_EQ(t->Value, 12);
    EXPECT_EQ(t->Name, "Ton");
    // The clone is made blank and filled from the stored record, so a field that Store leaves out
    // is lost. A new field has to go into both Store and Load to survive cloning.
    EXPECT_EQ(t->Unstored, 0); // blank, not the constructor's 99
}

TEST_F(ObjectListTest, OwnershipAndListErrors) {
    {
        TObjectList owning;
        owning.Add(item(1));
        owning.Add(item(2));
        // These take the items over before the list lets go of them; after DeleteAll nothing else
        // would free them.
        std::unique_ptr<TObject> first(owning[0]), second(owning[1]);
        owning.DeleteAll();
        EXPECT_EQ(owning.Count(), 0);
        EXPECT_EQ(gLive, 2); // DeleteAll frees nothing
    }
    EXPECT_EQ(gLive, 0);
    TTestItem a, b, c;
    {
        // Items on the stack must never be freed by a list, hence the flag false.
        TObjectList notOwning(false, 4);
        notOwning.Add(&a);
        notOwning.Add(&b);
        notOwning.FreeAll();
        EXPECT_EQ(notOwning.Count(), 0);
        EXPECT_EQ(gLive, 3); // FreeAll without DestroyObjects leaves them alive
    }

    TObjectList l;
    l.Add(item(1));
    l.Add(item(2));
    // True steps towards the end, false towards the start; past either end the result is null, not
    // an error.
    EXPECT_EQ(l.Next(l[1], true), nullptr);
    EXPECT_EQ(l.Next(l[0], false), nullptr);
    EXPECT_EQ(l.Next(l[0], true), l[1]);
    try {
        l.FreeObject(&c);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "tObject TTestItem not in item list");
    }
    EXPECT_THROW(l.Next(&c, true), EListError);
    try {
        // With two items, 2 is the first index out of range.
        l.FreeAt(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Index auserhalb des Bereichs");
    }
    EXPECT_THROW(l.PutItem(-1, &c), EListError);
    // None of the refused calls may have changed the list.
    EXPECT_EQ(l.Count(), 2);
    l.FreeObject(l[0]);
    EXPECT_EQ(l.Count(), 1);
    // a, b and c on the stack and the one item left in the list.
    EXPECT_EQ(gLive, 4);
    EXPECT_EQ(l.IsIn(l[0]), 0);
    EXPECT_EQ(l.IsIn(&c), -1);
}

TEST_F(ObjectListTest, ItemsReadIntoAListThatDoesNotOwnThemStillBelongToIt) {
    // stored flag 0, three records: the flag stays as stored and is written back as read
    TMemoryStream rec;
    for (int32_t v : {5, 6, 7}) {
        TIntItem it(v);
        WriteObjectToStream(&it, rec);
    }
    std::vector<uint8_t> bytes = test::Hex("00 03 00 00 00");
    bytes.insert(bytes.end(), rec.Data().begin(), rec.Data().end());
    {
        TMemoryStream s(bytes);
        TObjectList l(TBlank{});
        l.ReadData(s);
        EXPECT_FALSE(l.DestroyObjects);
        ASSERT_EQ(l.Count(), 3);
        // The items written above were locals of the loop and are gone, so these three are the
        // ones just read.
        EXPECT_EQ(gLive, 3);
        TMemoryStream out;
        l.WriteData(out);
        EXPECT_EQ(test::ToHex(out.Data()), test::ToHex(bytes));

        // one taken out belongs to whoever took it; one freed by the list goes at once
        std::unique_ptr<TObject> taken(l[0]);
        // Delete only takes the item out, so taken keeps 5 alive. 6 moves up to index 0 and FreeAt
        // frees it, which leaves 5 and 7.
        l.Delete(0);
        l.FreeAt(0);
        EXPECT_EQ(gLive, 2);
        // items added later are not the list's: it does not own its items
        TIntItem mine(9);
        l.Add(&mine);
        // 7 came from the stream and is freed although DestroyObjects is false; mine was added by
        // hand and must stay, being on the stack.
        l.FreeAll();
        EXPECT_EQ(l.Count(), 0);
        EXPECT_EQ(gLive, 2); // the read one freed, the taken one and mine alive
    }
    EXPECT_EQ(gLive, 0);
    {
        // the list is destroyed with what it read, also when reading stops half-way
        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 2);
        TMemoryStream s(cut);
        TObjectList l(TBlank{});
        EXPECT_THROW(l.ReadData(s), EReadError);
        EXPECT_EQ(l.Count(), 2);
    }
    // TearDown: nothing left alive
}

TEST_F(ObjectListTest, SaveAndLoadAFile) {
    QTemporaryDir dir;
    QString name = dir.filePath("list.bin");
    {
        TObjectList l;
        l.Add(item(1, "eins"));
        l.SaveToStream(name);
    }
    auto loaded = TObjectList::CreateFromStream(name);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->ItemAs<TTestItem>(0)->Name, "eins");
    EXPECT_THROW(TObjectList::CreateFromStream(dir.filePath("missing")), EFOpenError);
    loaded.reset();
}

TEST_F(ObjectListTest, BoundedMemoryStream) {
    uint8_t block[4] = {1, 2, 3, 4};
    TAbsMemStream s(block, 4);
    uint8_t buf[4];
    // A negative count reads nothing and is no error.
    EXPECT_EQ(s.Read(buf, -1), 0);
    EXPECT_EQ(s.Read(buf, 4), 4); // a read that ends exactly at the end
    try {
        s.Read(buf, 1);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "MemStream reading behond limits");
    }
    EXPECT_EQ(s.Seek(0, soEnd), 4);
    // The position may stand at the end, 4, but not beyond it or before the start.
    EXPECT_THROW(s.Seek(5, soBeginning), EStreamError);
    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    s.SetPosition(2);
    // Three bytes from position 2 would end at 5. The stream lies over a block of fixed size, so
    // it cannot grow and has to refuse.
    EXPECT_THROW(s.Write(buf, 3), EStreamError);
}

TEST_F(ObjectListTest, ClipboardCopyAndPaste) {
    SetClipboardBackend(NewMemoryClipboard());
    EXPECT_EQ(PasteObjectFromClipboard(ObjectClipboardFormat), nullptr); // nothing there: no error

    TTestItem it;
    it.Value = 5;
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, &it));
    auto pasted = PasteObjectFromClipboard(ObjectClipboardFormat);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(static_cast<TTestItem*>(pasted.get())->Value, 5);
    pasted.reset();

    // a block cut off inside the record
    std::optional<QByteArray> block = GetClipboardData(ObjectClipboardFormat);
    ASSERT_TRUE(block);
    // The record ends with the name, so the cut falls inside the string, when the new object is
    // already made.
    SetClipboardData(ObjectClipboardFormat, block->left(block->size() - 2));
    try {
        PasteObjectFromClipboard(ObjectClipboardFormat);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "MemStream reading behond limits");
    }
    EXPECT_EQ(gLive, 1); // only `it`

    SetClipboardBackend(NewMemoryClipboard(true));
    EXPECT_FALSE(CopyObjectToClipboard(ObjectClipboardFormat, &it));
    // A null object is an error of the caller and still throws, where a clipboard that refuses
    // only gives false.
    EXPECT_THROW(CopyObjectToClipboard(ObjectClipboardFormat, nullptr), EClassNotFound);
    // Puts the desktop clipboard back, so that later tests do not meet the refusing one.
    SetClipboardBackend(nullptr);
}

TEST_F(ObjectListTest, ClipboardThroughTheDesktopClipboard) {
    SetClipboardBackend(nullptr); // QClipboard of the running (offscreen) application
    TTestItem it;
    it.Name = "Kies";
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, &it));
    // This name marks the data on the desktop clipboard. If it changed, a program using the old
    // name would no longer find the object.
    EXPECT_EQ(ClipboardFormatMime(ObjectClipboardFormat), "application/x-koralvist-object");
    auto pasted = PasteObjectFromClipboard(ObjectClipboardFormat);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(static_cast<TTestItem*>(pasted.get())->Name, "Kies");
}
