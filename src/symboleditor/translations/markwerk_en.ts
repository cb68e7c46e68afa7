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
</TS>
