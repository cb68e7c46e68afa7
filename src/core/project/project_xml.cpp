// The project's XML exchange document: declaration, inline document type, the dazORI root with the
// Project element and one Borehole element per borehole (written by the boreholes themselves).
//
// The document is written as UTF-8 with a declaration that says so. Reading goes through the
// stream reader, which takes the inline document type from the file itself and never loads anything
// from outside it (no external entities, no external document type).

#include "core/project/project_exchange.h"

#include "core/borehole/borehole.h"
#include "core/borehole/borehole_exchange.h"
#include "core/foundation/xml_reader_check.h"
#include "core/foundation/xml_text.h"
#include "core/project/project.h"
#include "core/settings/description_off.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

namespace kv {

namespace {

// Writes a project as a dazORI XML document and reads such a document back into a project. For
// writing, WriteXMLToList builds the lines, with this table as the inline document type, and
// SaveToXML encodes and saves them. For reading, ImportXMLFile loads the file and ImportXML
// gathers its content in a TProjectImport, which ApplyImport takes over in one step at the end, so
// a document that fails while being read does not leave half its boreholes in the project. Notes
// on adjusted values collect outside the project and are fetched with TakeHeldNotes after the
// import.
const char* const DocumentType[] = {
    "<!DOCTYPE dazORI [",
    "<!ELEMENT dazORI (Project)>",
    "<!ELEMENT Project (Boreholes)>",
    "<!ATTLIST Project Name CDATA #REQUIRED",
    "Client CDATA #IMPLIED",
    "No CDATA #IMPLIED>",
    "<!ELEMENT Boreholes (Borehole+)>",
    "<!ELEMENT Borehole (Altitudes, Locations, Layers?, Samples?, WaterLevels?, Consistencies?, Densities?, "
    "Penetration?)>",
    "<!ATTLIST Borehole Name CDATA #REQUIRED",
    "Technican CDATA #IMPLIED",
    "Date CDATA #IMPLIED",
    "Type CDATA #IMPLIED>",
    "<!ELEMENT Altitudes (Altitude+)>",
    "<!ELEMENT Altitude EMPTY>",
    "<!ATTLIST Altitude System (Benchmark|Sealevel|Site) \"Benchmark\"",
    "Value CDATA #REQUIRED",
    "Unit CDATA #FIXED \"m\">",
    "<!ELEMENT Locations (Location+)>",
    "<!ELEMENT Location EMPTY>",
    "<!ATTLIST Location System (Gauss-Krueger|User) \"Gauss-Krueger\"",
    "XValue CDATA #REQUIRED",
    "YValue CDATA #REQUIRED",
    "Unit CDATA #FIXED \"m\">",
    "<!ELEMENT Layers (Layer*)>",
    "<!ELEMENT Layer (Description?, AdditionalNotes?, Condition?, Color?, Naming?, LimeContent?, Group?, "
    "Class?, Notes?, MainSoil?, SecondarySoil?,FreeDescription?)>",
    "<!ATTLIST Layer TopDepth CDATA #REQUIRED",
    "BottomDepth CDATA #REQUIRED>",
    "<!ELEMENT Description (#PCDATA)>",
    "<!ELEMENT AdditionalNotes (#PCDATA)>",
    "<!ELEMENT Condition EMPTY>",
    "<!ATTLIST Condition Sample CDATA #IMPLIED",
    "Soil CDATA #IMPLIED>",
    "<!ELEMENT Color (#PCDATA)>",
    "<!ELEMENT Naming EMPTY>",
    "<!ATTLIST Naming Usual CDATA #IMPLIED",
    "Geological CDATA #IMPLIED>",
    "<!ELEMENT LimeContent (#PCDATA)>",
    "<!ELEMENT Group (#PCDATA)>",
    "<!ELEMENT Class (#PCDATA)>",
    "<!ELEMENT Notes (#PCDATA)>",
    "<!ELEMENT MainSoil (Primary1?, Primary2?)>",
    "<!ELEMENT Primary1 (#PCDATA)>",
    "<!ELEMENT Primary2 (#PCDATA)>",
    "<!ELEMENT SecondarySoil (Secondary1?, Secondary2?)>",
    "<!ELEMENT Secondary1 (#PCDATA)>",
    "<!ELEMENT Secondary2 (#PCDATA)>",
    "<!ELEMENT FreeDescription (#PCDATA)>",
    "<!ELEMENT Samples (Sample*)>",
    "<!ELEMENT Sample EMPTY>",
    "<!ATTLIST Sample Type (Special_Sample|Core|Wet_Sample|Glass|Head_Space|Sampling_Tube|Plastic_Bucket) "
    "\"Special_Sample\"",
    "Depth CDATA #REQUIRED",
    "TopDepth CDATA #IMPLIED",
    "Container CDATA #IMPLIED",
    "No CDATA #IMPLIED>",
    "<!ELEMENT WaterLevels (WaterLevel*)>",
    "<!ELEMENT WaterLevel EMPTY>",
    "<!ATTLIST WaterLevel Type "
    "(Depth_Water_Encountered|At_Completion|Stabilized|Depth_Water_Encountered_with_rise_or_fall|Water_"
    "seepage) "
    "\"Depth_Water_Encountered\"",
    "Depth CDATA #REQUIRED",
    "FallorRise CDATA #IMPLIED",
    "Date CDATA #IMPLIED>",
    "<!ELEMENT Consistencies (Consistency*)>",
    "<!ELEMENT Consistency EMPTY>",
    "<!ATTLIST Consistency Type (PasteLike|Soft|Stiff|SemiSolid|Solid) \"PasteLike\"",
    "DepthFrom CDATA #REQUIRED",
    "DepthTo CDATA #REQUIRED>",
    "<!ELEMENT Densities (Density*)>",
    "<!ELEMENT Density EMPTY>",
    "<!ATTLIST Density Type (Friable|Compact|Dense|VeryDense) \"Friable\"",
    "DepthFrom CDATA #REQUIRED",
    "DepthTo CDATA #REQUIRED>",
    "<!ELEMENT Penetration (Blow*)>",
    "<!ELEMENT Blow EMPTY>",
    "<!ATTLIST Blow Depth CDATA #REQUIRED",
    "Value CDATA #REQUIRED>",
    " ]>",
};

} // namespace

// What the list held before is dropped. Name, client and number are escaped and then put in by a
// single arg call, which replaces its markers in one pass: a project named "A %2" keeps its %2
// instead of having the client inserted there.
void WriteXMLToList(TProject& P, QStringList* List) {
    if (!List) return;
    List->clear();
    *List << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    for (const char* line : DocumentType)
        *List << QString::fromLatin1(line);
    *List << QStringLiteral("<dazORI>");
    *List << QStringLiteral("<Project Name=\"%1\" Client=\"%2\" No=\"%3\">")
                 .arg(XMLEscape(P.Name()), XMLEscape(P.Client), XMLEscape(P.AZ()));
    *List << QStringLiteral("<Boreholes>");
    // Each borehole appends its own element to the same list, so the file keeps the order of the
    // project.
    for (int32_t i = 0; i < P.Count(); ++i)
        P.Profil(i)->WriteXML(*List);
    *List << QStringLiteral("</Boreholes>");
    *List << QStringLiteral("</Project>");
    *List << QStringLiteral("</dazORI>");
}

void SaveToXML(TProject& P, const QString& Filename) {
    QStringList lines;
    WriteXMLToList(P, &lines);
    QByteArray data;
    for (const QString& l : lines) {
        // The bytes have to be UTF-8, because the declaration in the first line says so. The last
        // line gets its line end as well.
        data += l.toUtf8();
        data += "\r\n";
    }
    // The file is handed over as one finished block. Of the two messages, the first is for a file
    // that cannot be created, the second for one that cannot be written; %1 is the file and %2 the
    // reason.
    SaveFileAtomically(Filename, data.constData(), data.size(),
                       QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2"),
                       QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2"));
}

// The device must be open for reading; it is read from its current position to its end. Errors
// leave as exceptions.
void ImportXML(TProject& P, QIODevice& Document) {
    const QByteArray bytes = Document.readAll();
    // The check sees the raw bytes before the stream reader starts on them.
    CheckXmlDocument(bytes);
    QXmlStreamReader r(bytes);
    // the imported descriptions stay as they are, not rebuilt from the patterns
    const TDescriptionOff descriptionOff;
    // read whole before the project changes
    TProjectImport import;
    bool haveRoot = false, haveProject = false;
    // atEnd() also turns true after a parsing error, so leaving this loop does not mean that the
    // document was complete. CheckXmlReader settles that below.
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        // The first start element is the root, and any name but dazORI ends the import before a
        // borehole is created.
        if (!haveRoot) {
            if (r.name() != u"dazORI")
                throw EReadError(QStringLiteral("Sie ist kein dazORI-Dokument: ihr Wurzelelement ist <%1>, nicht "
                                                "<dazORI>.")
                                     .arg(r.name().toString()));
            haveRoot = true;
            continue;
        }
        // Only the first Project gives name, client and number. A later one matches neither branch
        // and is passed over, but Borehole elements inside it are still read, since they are
        // recognised at any depth.
        if (r.name() == u"Project" && !haveProject) {
            haveProject = true;
            const QXmlStreamAttributes a = r.attributes();
            // A missing attribute leaves the field of the import at its initial value; an
            // attribute that is present but empty is stored as an empty text.
            if (a.hasAttribute(QStringLiteral("Name"))) import.Name = a.value(QStringLiteral("Name")).toString();
            if (a.hasAttribute(QStringLiteral("Client")))
                import.Client = a.value(QStringLiteral("Client")).toString();
            if (a.hasAttribute(QStringLiteral("No"))) import.AZ = a.value(QStringLiteral("No")).toString();
        } else if (r.name() == u"Borehole") {
            // The new borehole is held by this pointer and then by the import, not by the project.
            // If reading it throws, it is freed on the way out.
            std::unique_ptr<TProfil> p = P.NewDetachedBorehole();
            if (!p) throw EOutOfMemory(QStringLiteral("Die Bohrung kann nicht angelegt werden."));
            // The borehole reads on with the same reader from its start element, and the loop
            // continues from wherever that leaves the reader.
            ImportBoreholeXML(*p, r, &import.Notes);
            import.Boreholes.push_back(std::move(p));
        }
    }
    // This has to come before ApplyImport: a document cut off after its third borehole ends the
    // loop just as a whole one does, and would otherwise be imported with those three.
    CheckXmlReader(r);
    P.ApplyImport(std::move(import));
}

void ImportXMLFile(TProject& P, const QString& Filename) {
    // through the reading door: a pipe or device is refused by what it is, a file beyond the bound of
    // exchange files by its size
    QByteArray bytes = ReadFileBytes(Filename, ReadBound::Import);
    // The buffer works on bytes itself and keeps no copy, so bytes has to outlive it.
    QBuffer f(&bytes);
    f.open(QIODevice::ReadOnly);
    TakeHeldNotes(); // of a reading before
    // The file is read before this block, so errors from ReadFileBytes pass on without the text
    // added below.
    try {
        // On return the import has been applied, so the notes shown next tell of values already in
        // the project.
        ImportXML(P, f);
        // the values that were held to their range, or read as a default where they were no number
        if (const QStringList held = TakeHeldNotes(); !held.isEmpty())
            ShowInformation(HeldNotesMessage(Filename, held));
    } catch (const EReadError& e) {
        // The exception keeps its type, so handlers further up still match, and gains the file
        // name before the reason. Exceptions that match neither handler pass through unchanged.
        throw EReadError(
            QStringLiteral("Die Datei %1 kann nicht importiert werden: %2").arg(Filename, ReasonText(e)));
    } catch (const EConvertError& e) {
        throw EConvertError(
            QStringLiteral("Die Datei %1 kann nicht importiert werden: %2").arg(Filename, ReasonText(e)));
    }
}

} // namespace kv
