<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BKQTextBrowser</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Save as HTML...</source>
        <translation>Als HTML speichern...</translation>
    </message>
    <message>
        <source>Show in Web Browser</source>
        <translation>Im Webbrowser anzeigen</translation>
    </message>
    <message>
        <source>Save Info Window to a HTML file</source>
        <translation>Infofenster als HTML-Datei speichern</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Als HTML speichern</translation>
    </message>
    <message>
        <source>The page could not be written to %1.</source>
        <translation>Die Seite konnte nicht nach %1 geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>XKErrorMessageBox</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy text to clipboard</source>
        <translation>Text in die Zwischenablage kopieren</translation>
    </message>
</context>
<context>
    <name>XKStatusBar</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHint</name>
    <message>
        <source>This program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of the rights holder is prohibited and may be prosecuted.</source>
        <translation>Dieses Programm ist urheberrechtlich geschützt. Es ganz oder teilweise ohne Erlaubnis des Rechteinhabers zu kopieren oder zu verbreiten ist verboten und kann verfolgt werden.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTorMel</name>
    <message>
        <source>Quillan Flowsight Viewer</source>
        <translation>Quillan Flowsight Viewer</translation>
    </message>
    <message>
        <source>Version 2024.06</source>
        <translation>Version 2024.06</translation>
    </message>
</context>
</TS>
