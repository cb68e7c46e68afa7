#pragma once
// kvfile export and import: a project into the XML exchange document or KML, and an XML exchange
// document, a SEP file or its print file into a new project file, through the program's own exchange
// code with the shipped symbol library.

#include <QString>

namespace kv {

/// Writes the project file In as OUT.xml (exchange document) or OUT.kml (placemarks, with the KML
/// settings' defaults). Raises an Exception on failure, also when no placemark could be written.
void ExportProjectFile(const QString& In, const QString& Out);
/// Reads IN.xml, IN.sep or IN.prn (the SEP file of the same name beside it is read, with its print
/// file) into a new project and saves it as Out. A SEP file takes the project data and every option.
void ImportToProjectFile(const QString& In, const QString& Out);

} // namespace kv
