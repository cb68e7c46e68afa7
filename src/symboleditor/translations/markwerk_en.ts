<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>kv::symed::TMainForm</name>
    <message>
        <source>Koral Vist Symboleditor</source>
        <translation>Koral Vist Symbol Editor</translation>
    </message>
    <message>
        <source>Neues Symbol</source>
        <translation>New Symbol</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Schicht, ohne Icon</source>
        <translation>Layer, without icon</translation>
    </message>
    <message>
        <source>Lockergesteine</source>
        <translation>Soils</translation>
    </message>
    <message>
        <source>Festgesteine</source>
        <translation>Rocks</translation>
    </message>
    <message>
        <source>Sonstige Symbole</source>
        <translation>Other symbols</translation>
    </message>
    <message>
        <source>Umweltgeologie</source>
        <translation>Environmental geology</translation>
    </message>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>Ausbau</source>
        <translation>Well installation</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>SEP-&amp;Tabelle erzeugen</source>
        <translation>Create SEP &amp;Table</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Tabelle kopieren</source>
        <translation>Copy &amp;Table</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Löschen...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Inhalt</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>In&amp;fo</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher, um &quot;%1&quot; zu lesen.</source>
        <translation>Not enough memory to read &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Änderungen von &quot;%1&quot; speichern?</source>
        <translation>Save changes to &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Koral Vist 97 o. 2000 Symboldatei</source>
        <translation>Koral Vist 97 or 2000 symbol file</translation>
    </message>
    <message>
        <source>Koral Vist 1.x Symboldatei</source>
        <translation>Koral Vist 1.x symbol file</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Koral Vist 2000 Symboldatei</source>
        <translation>Koral Vist 2000 symbol file</translation>
    </message>
    <message>
        <source>Die Nummer %1 hat bereits das Symbol &quot;%2&quot;. Das Symbol &quot;%3&quot; erhält die nächste freie Nummer %4.</source>
        <translation>The number %1 already belongs to the symbol &quot;%2&quot;. The symbol &quot;%3&quot; gets the next free number %4.</translation>
    </message>
    <message>
        <source>Markiertes Symbol wirklich löschen?</source>
        <translation>Really delete the selected symbol?</translation>
    </message>
    <message>
        <source>Kopieren in die Zwischenablage nicht möglich!</source>
        <translation>Copying to the clipboard is not possible!</translation>
    </message>
    <message>
        <source>Fehler beim Kopieren in die Zwischenablage</source>
        <translation>Error while copying to the clipboard</translation>
    </message>
    <message>
        <source>Einfügen leider erfolglos</source>
        <translation>Pasting failed</translation>
    </message>
    <message>
        <source>Die Hilfe ist nicht installiert.</source>
        <translation>The help is not installed.</translation>
    </message>
</context>
<context>
    <name>kv::symed::TAboutBox</name>
    <message>
        <source>Programminfo</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Koral Vist Symboleditor</source>
        <translation>Koral Vist Symbol Editor</translation>
    </message>
    <message>
        <source>Markwerk, Version %1</source>
        <translation>Markwerk, version %1</translation>
    </message>
    <message>
        <source>Bearbeitet die Symbolbibliothek von Koral Vist.</source>
        <translation>Edits the symbol library of Koral Vist.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kv::gui::TMessageBoxService</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>kv::gui::TEditSymbolDlg</name>
    <message>
        <source>Symbol bearbeiten</source>
        <translation>Edit Symbol</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Art u. Toolbox</source>
        <translation>Kind and Toolbox</translation>
    </message>
    <message>
        <source>Schicht, ohne Icon</source>
        <translation>Layer, without icon</translation>
    </message>
    <message>
        <source>Schicht, auf Lockergesteinen</source>
        <translation>Layer, on soils</translation>
    </message>
    <message>
        <source>Schicht, auf Festgesteinen</source>
        <translation>Layer, on rocks</translation>
    </message>
    <message>
        <source>Sonstige Symbole</source>
        <translation>Other symbols</translation>
    </message>
    <message>
        <source>Benutzerdefiniert 1</source>
        <translation>User-defined 1</translation>
    </message>
    <message>
        <source>Benutzerdefiniert 2</source>
        <translation>User-defined 2</translation>
    </message>
    <message>
        <source>Ausbausymbole</source>
        <translation>Well installation symbols</translation>
    </message>
    <message>
        <source>Größe (1/10 mm)</source>
        <translation>Size (1/10 mm)</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Bezeichnungen</source>
        <translation>Names</translation>
    </message>
    <message>
        <source>Hauptbodenart</source>
        <translation>Main soil</translation>
    </message>
    <message>
        <source>Kürzel</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>Nebenbodenart</source>
        <translation>Secondary soil</translation>
    </message>
    <message>
        <source>SEP-Kürzel</source>
        <translation>SEP code</translation>
    </message>
    <message>
        <source>Feld</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Schichtbeschreibung</source>
        <translation>Layer description</translation>
    </message>
    <message>
        <source>Übliche Benennung</source>
        <translation>Common name</translation>
    </message>
    <message>
        <source>Geologische Benennung</source>
        <translation>Geological name</translation>
    </message>
    <message>
        <source>Grafische Elemente</source>
        <translation>Graphic elements</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Polylinie</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Kreisbogen</source>
        <translation>Arc</translation>
    </message>
    <message>
        <source>Kreisabschnitt</source>
        <translation>Chord</translation>
    </message>
    <message>
        <source>Kreissegment</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>abgerundetes Rechteck</source>
        <translation>Rounded rectangle</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Alle Löschen</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Darstellen</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Dominierend</source>
        <translation>Dominant</translation>
    </message>
    <message>
        <source>Regelmäßig</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>Zufällig</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Hintergrund löschen</source>
        <translation>Clear background</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>kv::gui::TEditGraphItemDlg</name>
    <message>
        <source>Linie hinzufügen</source>
        <translation>Add Line</translation>
    </message>
    <message>
        <source>Koordinaten</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>Stift</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Stil</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>durchgezogen</source>
        <translation>solid</translation>
    </message>
    <message>
        <source>gestrichelt</source>
        <translation>dashed</translation>
    </message>
    <message>
        <source>gepunktet</source>
        <translation>dotted</translation>
    </message>
    <message>
        <source>Strich/Punkt</source>
        <translation>dash/dot</translation>
    </message>
    <message>
        <source>Strich/Punkt/Punkt</source>
        <translation>dash/dot/dot</translation>
    </message>
    <message>
        <source>unsichtbar</source>
        <translation>invisible</translation>
    </message>
    <message>
        <source>innen</source>
        <translation>inside frame</translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>voll</source>
        <translation>solid</translation>
    </message>
    <message>
        <source>durchsichtig</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>vertikal</source>
        <translation>vertical</translation>
    </message>
    <message>
        <source>rechtsdiagonal</source>
        <translation>forward diagonal</translation>
    </message>
    <message>
        <source>linksdiagonal</source>
        <translation>backward diagonal</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>cross</translation>
    </message>
    <message>
        <source>diagonales Raster</source>
        <translation>diagonal cross</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>kv::gui::TColorButton</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>keine Farbe</source>
        <translation>no color</translation>
    </message>
    <message>
        <source>Farbe wählen...</source>
        <translation>Choose color...</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
</context>
</TS>
