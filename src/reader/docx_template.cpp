/*
 * Lists the bookmarks of a .docx package, or fills them and packs the result again. Both entry
 * points load the document part as a DOM tree through readDocument and look names up with
 * bookmarks, whose ranges hold nodes still hanging in that tree, so fillText and fillCheckBox
 * change the document in place. Filling then serialises the tree, adds the form protection to the
 * settings part and lets repacked swap both into the original archive. Failures end in
 * cannotReadTemplate, which throws EReadError with the file name.
 */
#include "reader/docx_template.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/package_xml.h"
#include "reader/zip_package.h"

#include <QDomDocument>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kv::reader {

namespace {

// Bounds the unpacked size of each part read here: 33554432 bytes, which ReadXmlPart shifts right
// by 20 to report 32 MB.
constexpr uint64_t MaxDocxEntry = 32u * 1024u * 1024u;
const QString BoxEmpty = QString(QChar(0x2610));
const QString BoxChecked = QString(QChar(0x2612));

[[noreturn]] void cannotReadTemplate(const QString& File, const QString& Why = QString()) {
    const QString head = QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden.").arg(File);
    throw EReadError(Why.isEmpty() ? head : head + u' ' + Why);
}

/// An XML part of the package (empty when there is none); cannotReadTemplate with the reason when it
/// is too large, broken or nested too deep.
TXmlPart templatePart(const TZipPackage& Zip, const char* Name, const QString& File) {
    try {
        return ReadXmlPart(Zip, Name, MaxDocxEntry);
    } catch (const EReadError& e) {
        cannotReadTemplate(File, e.Message());
    }
}

/// The node after N in document order, skipping N's children when Skip.
QDomNode nextInOrder(const QDomNode& N, bool Skip) {
    if (!Skip && N.hasChildNodes()) return N.firstChild();
    // With no children to enter, climbs until a node has a next sibling. Above the root the parent
    // is null, and the null node returned ends the caller's walk.
    QDomNode n = N;
    while (!n.isNull()) {
        if (!n.nextSibling().isNull()) return n.nextSibling();
        n = n.parentNode();
    }
    return {};
}

/// What a bookmark encloses: its runs and its form check boxes.
struct TRange {
    QDomElement Start;
    QList<QDomElement> Runs;
    QList<QDomElement> CheckBoxes;
};

// Start and end are paired by w:id, since the end element carries no name. They may lie in
// different paragraphs, so the walk follows document order instead of siblings. The nodes returned
// are shared handles into Doc, not copies.
QList<TRange> bookmarks(QDomDocument& Doc, const QString& Name) {
    QList<TRange> result;
    const QDomNodeList starts = Doc.elementsByTagName(QStringLiteral("w:bookmarkStart"));
    for (int i = 0; i < starts.size(); ++i) {
        QDomElement s = starts.at(i).toElement();
        if (s.attribute(QStringLiteral("w:name")) != Name) continue;
        const QString id = s.attribute(QStringLiteral("w:id"));
        TRange r;
        r.Start = s;
        for (QDomNode n = nextInOrder(s, true); !n.isNull();) {
            const QDomElement e = n.toElement();
            if (e.tagName() == QLatin1String("w:bookmarkEnd") && e.attribute(QStringLiteral("w:id")) == id) break;
            if (e.tagName() == QLatin1String("w:r")) {
                r.Runs << e;
                const QDomNodeList boxes = e.elementsByTagName(QStringLiteral("w:checkBox"));
                for (int k = 0; k < boxes.size(); ++k)
                    r.CheckBoxes << boxes.at(k).toElement();
                // The run was taken whole, so its inside is skipped: a run nested in it, as in a
                // text box, must not be listed and removed separately.
                n = nextInOrder(n, true);
                continue;
            }
            n = nextInOrder(n, false);
        }
        result << r;
    }
    return result;
}

// Builds a run that is not yet in the tree. The properties are cloned because appending the
// original node would move it out of Model; a null Model gives a run without formatting.
QDomElement textRun(QDomDocument& Doc, const QString& Text, const QDomElement& Model) {
    QDomElement run = Doc.createElement(QStringLiteral("w:r"));
    const QDomElement rPr = Model.isNull() ? QDomElement() : Model.firstChildElement(QStringLiteral("w:rPr"));
    if (!rPr.isNull()) run.appendChild(rPr.cloneNode(true));
    QDomElement t = Doc.createElement(QStringLiteral("w:t"));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(Doc.createTextNode(Text));
    run.appendChild(t);
    return run;
}

// Puts one run in place of all runs of the range, formatted like the first: "Mus" and "ter" filled
// with "Haus" leave the single run "Haus". The bookmark's own elements stay, so the name can be
// found again.
void fillText(QDomDocument& Doc, TRange& R, const QString& Text) {
    const QDomElement model = R.Runs.isEmpty() ? QDomElement() : R.Runs.first();
    QDomElement run = textRun(Doc, Text, model);
    QDomNode parent = R.Start.parentNode();
    if (parent.toElement().tagName() == QLatin1String("w:p")) {
        parent.insertAfter(run, R.Start);
    } else if (!R.Runs.isEmpty()) {
        // The start is not directly in a paragraph, so the first run supplies the place. This is
        // why the old runs are removed only after the insertion.
        R.Runs.first().parentNode().insertBefore(run, R.Runs.first());
    } else {
        return; // a bookmark between paragraphs without text: nothing to fill
    }
    for (QDomElement& r : R.Runs)
        r.parentNode().removeChild(r);
}

// Tries three forms in turn: ticks the form check boxes, else changes the first text holding an
// empty box, else has fillText write a checked box as the content.
void fillCheckBox(QDomDocument& Doc, TRange& R) {
    if (!R.CheckBoxes.isEmpty()) {
        for (QDomElement& box : R.CheckBoxes) {
            for (QDomElement c = box.firstChildElement(QStringLiteral("w:checked")); !c.isNull();
                 c = box.firstChildElement(QStringLiteral("w:checked")))
                box.removeChild(c);
            // Without a value the element means checked; the old ones had to go first because they
            // may carry a value saying otherwise.
            QDomElement checked = Doc.createElement(QStringLiteral("w:checked"));
            box.appendChild(checked);
        }
        return;
    }
    for (QDomElement& r : R.Runs) {
        const QDomNodeList ts = r.elementsByTagName(QStringLiteral("w:t"));
        for (int i = 0; i < ts.size(); ++i) {
            QDomElement t = ts.at(i).toElement();
            if (t.text().contains(BoxEmpty)) {
                const QString text = t.text().replace(BoxEmpty, BoxChecked);
                while (t.hasChildNodes())
                    t.removeChild(t.firstChild());
                t.appendChild(Doc.createTextNode(text));
                return;
            }
        }
    }
    fillText(Doc, R, BoxChecked);
}

/// The document protection for form filling in word/settings.xml.
QByteArray protectForForms(const TXmlPart& Settings) {
    QDomDocument doc;
    // An absent part gives empty bytes, which repacked takes as nothing to replace; one that does
    // not parse goes back unchanged.
    if (!Settings.Document(doc)) return Settings.Bytes();
    QDomElement root = doc.documentElement();
    QDomElement p = root.firstChildElement(QStringLiteral("w:documentProtection"));
    if (p.isNull()) {
        p = doc.createElement(QStringLiteral("w:documentProtection"));
        // before the settings that follow the protection in the schema
        static const char* const later[] = {"w:autoFormatOverride", "w:styleLockTheme", "w:styleLockQFSet",
                                            "w:defaultTabStop",     "w:autoHyphenation", "w:characterSpacingControl",
                                            "w:compat",             "w:rsids"};
        QDomElement before;
        // The outer loop runs over the children, so the earliest child found in the list wins:
        // after w:zoom come w:defaultTabStop and w:compat, and the protection goes before
        // w:defaultTabStop.
        for (QDomElement c = root.firstChildElement(); !c.isNull() && before.isNull(); c = c.nextSiblingElement())
            for (const char* l : later)
                if (c.tagName() == QLatin1String(l)) {
                    before = c;
                    break;
                }
        if (before.isNull())
            root.appendChild(p);
        else
            root.insertBefore(p, before);
    }
    p.setAttribute(QStringLiteral("w:edit"), QStringLiteral("forms"));
    p.setAttribute(QStringLiteral("w:enforcement"), QStringLiteral("1"));
    return doc.toByteArray(-1);
}

// Settings may be null when only the document is wanted. It is an optional because TXmlPart has no
// public constructor to make an empty one with. A package without the document part fails at
// Document below.
QDomDocument readDocument(const QByteArray& Bytes, const QString& File, std::optional<TXmlPart>* Settings) {
    const TZipPackage zip(Bytes);
    if (!zip.IsOpen()) cannotReadTemplate(File);
    const TXmlPart document = templatePart(zip, "word/document.xml", File);
    if (Settings) Settings->emplace(templatePart(zip, "word/settings.xml", File));
    QDomDocument doc;
    if (!document.Document(doc)) cannotReadTemplate(File);
    return doc;
}

/// The package of Template with the document and the settings replaced, packed in memory.
QByteArray repacked(const QByteArray& Template, const QString& File, const QByteArray& Document,
                    const QByteArray& Settings) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The 0 leaves the buffer with Template, which is not copied and must outlive the source.
    zip_source_t* source = zip_source_buffer_create(Template.constData(), zip_uint64_t(Template.size()), 0, &zerror);
    zip_t* zip = source ? zip_open_from_source(source, 0, &zerror) : nullptr;
    zip_error_fini(&zerror);
    if (!zip) {
        // A failed open leaves the source with the caller; a successful one hands it to the
        // archive.
        if (source) zip_source_free(source);
        cannotReadTemplate(File);
    }
    // the source outlives the archive: it holds the package written at the close
    zip_source_keep(source);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> kept(source, &zip_source_free);
    auto replace = [&](const char* Name, const QByteArray& Data) {
        // Data is not copied and is read only at zip_close, so Document and Settings must live
        // until then.
        zip_source_t* src = zip_source_buffer(zip, Data.constData(), zip_uint64_t(Data.size()), 0);
        if (!src) return false;
        if (zip_file_add(zip, Name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            return false;
        }
        return true;
    };
    if (!replace("word/document.xml", Document) || (!Settings.isEmpty() && !replace("word/settings.xml", Settings))) {
        zip_discard(zip);
        cannotReadTemplate(File);
    }
    if (zip_close(zip) != 0) {
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        cannotReadTemplate(File);
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(INT32_MAX) ||
        zip_source_open(source) != 0)
        cannotReadTemplate(File);
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(source, out.data(), st.size);
    zip_source_close(source);
    // The buffer starts uninitialised, so a short read must not be returned.
    if (n < 0 || zip_uint64_t(n) != st.size) cannotReadTemplate(File);
    return out;
}

} // namespace

QList<QStringList> TemplateBookmarkRecords(const QByteArray& Bytes, const QString& FileName) {
    QDomDocument doc = readDocument(Bytes, FileName, nullptr);
    QList<QStringList> result;
    const QDomNodeList starts = doc.elementsByTagName(QStringLiteral("w:bookmarkStart"));
    QStringList names;
    for (int i = 0; i < starts.size(); ++i)
        names << starts.at(i).toElement().attribute(QStringLiteral("w:name"));
    for (const QString& name : names)
        for (const TRange& r : bookmarks(doc, name)) {
            QString text;
            bool checked = false;
            for (const QDomElement& run : r.Runs) {
                const QDomNodeList ts = run.elementsByTagName(QStringLiteral("w:t"));
                for (int i = 0; i < ts.size(); ++i)
                    text += ts.at(i).toElement().text();
            }
            for (const QDomElement& box : r.CheckBoxes)
                if (!box.firstChildElement(QStringLiteral("w:checked")).isNull()) checked = true;
            if (text.contains(BoxChecked)) checked = true;
            result << QStringList{QStringLiteral("bookmark"), name, text,
                                  checked ? QStringLiteral("1") : QStringLiteral("0")};
        }
    return result;
}

QList<QStringList> FilledTemplateRecords(const QByteArray& Input, const QString& FileName) {
    QList<QStringList> records;
    if (!ParseForeignRecords(Input, records)) cannotReadTemplate(FileName);
    QByteArray original;
    bool haveTemplate = false;
    // Checks every record before the template is opened, so the field indexes up to 3 used later
    // are in range. The template may stand anywhere among the fields. A second one falls to the
    // other branch, where its size of 2 is not 4, and is refused.
    for (const QStringList& r : records)
        if (r.size() == 2 && r[0] == QLatin1String("template") && !haveTemplate) {
            // Without the abort option invalid characters would be skipped and a damaged package
            // passed on.
            const auto decoded = QByteArray::fromBase64Encoding(r[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) cannotReadTemplate(FileName);
            original = decoded.decoded;
            haveTemplate = true;
        } else if (r.size() != 4 || r[0] != QLatin1String("field")) {
            cannotReadTemplate(FileName);
        }
    if (!haveTemplate) cannotReadTemplate(FileName);
    std::optional<TXmlPart> settings;
    QDomDocument doc = readDocument(original, FileName, &settings);
    for (const QStringList& field : records) {
        if (field[0] != QLatin1String("field")) continue;
        // Ranges are looked up anew for each field, since an earlier fill may have removed runs
        // found before.
        for (TRange& r : bookmarks(doc, field[1])) {
            if (field[3] == QLatin1String("1"))
                fillCheckBox(doc, r);
            else
                fillText(doc, r, field[2]);
        }
    }
    // The settings hold a value here, as readDocument fills them or throws. The -1 keeps the
    // serialiser from adding whitespace between elements.
    const QByteArray filled = repacked(original, FileName, doc.toByteArray(-1), protectForForms(*settings));
    return {{QStringLiteral("docx"), QString::fromLatin1(filled.toBase64())}};
}

} // namespace kv::reader
