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
    <name>XKAPIViewWidget</name>
    <message>
        <source>No case assigned.
Drag a case from the Case Panel onto this area,
or use the context menu to assign a case.</source>
        <translation>Kein Fall zugewiesen.
Ziehen Sie einen Fall aus dem Fallfenster hierher
oder weisen Sie ihn über das Kontextmenü zu.</translation>
    </message>
    <message>
        <source>Unable to create a view context. Most likely due to hardware or graphics driver problems

Please contact the application vendor and ask for support.</source>
        <translation>Der Ansichtskontext konnte nicht erstellt werden, wahrscheinlich wegen eines Hardware- oder Grafiktreiberproblems.

Bitte wenden Sie sich an den Hersteller der Anwendung.</translation>
    </message>
    <message>
        <source>Case already assigned to the view.</source>
        <translation>Der Fall ist der Ansicht bereits zugewiesen.</translation>
    </message>
    <message>
        <source>No case assigned to the view, yet. Cannot superimpose.</source>
        <translation>Der Ansicht ist noch kein Fall zugewiesen. Überlagern ist nicht möglich.</translation>
    </message>
    <message>
        <source>Case already superimposed on the view.</source>
        <translation>Der Fall ist der Ansicht bereits überlagert.</translation>
    </message>
    <message>
        <source>The JRFx case is not valid because it does not define properties.

Please contact the application vendor and ask for support.
</source>
        <translation>Der JRFx-Fall ist ungültig, weil er keine Eigenschaften festlegt.

Bitte wenden Sie sich an den Hersteller der Anwendung.
</translation>
    </message>
    <message>
        <source>The given JRF file is not valid because it does not define properties.

Please contact the application vendor and ask for support.</source>
        <translation>Die JRF-Datei ist ungültig, weil sie keine Eigenschaften festlegt.

Bitte wenden Sie sich an den Hersteller der Anwendung.</translation>
    </message>
    <message>
        <source>Could not assign case &apos;%1&apos; to view.</source>
        <translation>Der Fall &apos;%1&apos; konnte der Ansicht nicht zugewiesen werden.</translation>
    </message>
    <message>
        <source>Could not assign case (ID %1) to view.</source>
        <translation>Der Fall (ID %1) konnte der Ansicht nicht zugewiesen werden.</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>Knoten auswählen</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>Bauteil auswählen</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>Element auswählen</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>Modell einpassen</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>Ein-/Ausblenden</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Color Legend</source>
        <translation>Farblegende</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>Infobox</translation>
    </message>
    <message>
        <source>Assign Case</source>
        <translation>Fall zuweisen</translation>
    </message>
    <message>
        <source>Superimpose Case</source>
        <translation>Fall überlagern</translation>
    </message>
    <message>
        <source>Element: </source>
        <translation>Element: </translation>
    </message>
    <message>
        <source>Node: </source>
        <translation>Knoten: </translation>
    </message>
    <message>
        <source>For superimposition, hold down
the ALT key while dropping the
case on a view.</source>
        <translation>Zum Überlagern halten Sie beim
Ablegen des Falls auf einer Ansicht
die ALT-Taste gedrückt.</translation>
    </message>
    <message>
        <source>The case &apos;%1&apos; selects no states to show.</source>
        <translation>Der Fall &apos;%1&apos; wählt keine Zustände zur Anzeige aus.</translation>
    </message>
</context>
<context>
    <name>XKAboutBox</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>64-bit</source>
        <translation>64 Bit</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Load a JRF(x) file to obtain OpenGL information.</source>
        <translation>Laden Sie eine JRF(x)-Datei, um die OpenGL-Angaben zu erhalten.</translation>
    </message>
</context>
<context>
    <name>XKAboutBox_base</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Graphics powered by Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio is a trademark of Norlind AS. All rights reserved.</source>
        <translation>Grafik mit der Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio ist eine Marke der Norlind AS. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Phone:   </source>
        <translation>Telefon:   </translation>
    </message>
    <message>
        <source>Fax:   </source>
        <translation>Fax:   </translation>
    </message>
    <message>
        <source>Skype:</source>
        <translation>Skype:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Internet:   </source>
        <translation>Internet:   </translation>
    </message>
    <message>
        <source>Details...</source>
        <translation>Details...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>XKApplication</name>
    <message>
        <source>Unable to open file &apos;%1&apos;
The file does not exist.</source>
        <translation>Die Datei &apos;%1&apos; kann nicht geöffnet werden.
Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file.</source>
        <translation>&apos;%1&apos; ist keine normale Datei.</translation>
    </message>
    <message>
        <source>Unable to open file &apos;%1&apos;
%2.</source>
        <translation>Die Datei &apos;%1&apos; kann nicht geöffnet werden.
%2.</translation>
    </message>
    <message>
        <source>Unable to determine interface type for file
&apos;%1&apos;

This application supports JRF Vessa and JRFx Vessa files.</source>
        <translation>Der Schnittstellentyp der Datei
&apos;%1&apos;
kann nicht bestimmt werden.

Diese Anwendung unterstützt JRF-Vessa- und JRFx-Vessa-Dateien.</translation>
    </message>
    <message>
        <source>Reading JRF 1.x file...</source>
        <translation>JRF-1.x-Datei wird gelesen...</translation>
    </message>
    <message>
        <source>Invalid JRF file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>Ungültiges JRF-Dateiformat.

Wurde die Datei aus Kavrio Ordal exportiert, stellen Sie bitte sicher, dass &quot;Format&quot; auf &quot;Vessa&quot; gesetzt ist.

Wurde die Datei aus einer anderen Anwendung exportiert, wenden Sie sich bitte an deren Hersteller.</translation>
    </message>
    <message>
        <source>The JRF file requires a newer version of this program.

See the About Box and contact the software vendor.</source>
        <translation>Die JRF-Datei erfordert eine neuere Version dieses Programms.

Siehe das Fenster &quot;Über&quot;; wenden Sie sich an den Softwarehersteller.</translation>
    </message>
    <message>
        <source>General error while opening the JRF file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>Allgemeiner Fehler beim Öffnen der JRF-Datei.

Bitte stellen Sie sicher, dass die Datei beim Export oder bei der Übertragung nicht beschädigt wurde.

Besteht das Problem weiter, wenden Sie sich an den Softwarehersteller.</translation>
    </message>
    <message>
        <source>Error reading database information from JRFx file. (DB Idx %1)</source>
        <translation>Fehler beim Lesen der Datenbankangaben aus der JRFx-Datei. (DB-Index %1)</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any databases. It is either corrupted or simply empty.</source>
        <translation>Die JRFx-Datei enthält keine Datenbanken. Sie ist entweder beschädigt oder leer.</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any cases. It is either corrupted or simply empty.</source>
        <translation>Die JRFx-Datei enthält keine Fälle. Sie ist entweder beschädigt oder leer.</translation>
    </message>
    <message>
        <source>Error reading case information from JRFx file. (Case Idx %1)</source>
        <translation>Fehler beim Lesen der Fallangaben aus der JRFx-Datei. (Fallindex %1)</translation>
    </message>
    <message>
        <source>Error reading case snapshot image. (Case Idx %1)</source>
        <translation>Fehler beim Lesen des Vorschaubilds des Falls. (Fallindex %1)</translation>
    </message>
    <message>
        <source>%1 files (%2)</source>
        <translation>%1-Dateien (%2)</translation>
    </message>
    <message>
        <source>Failed to parse JRF Vessa file.</source>
        <translation>Die JRF-Vessa-Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Unknown error while parsing JRF Vessa file.</source>
        <translation>Unbekannter Fehler beim Lesen der JRF-Vessa-Datei.</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>Bauteil %1</translation>
    </message>
    <message>
        <source>Reading JRFx file...</source>
        <translation>JRFx-Datei wird gelesen...</translation>
    </message>
    <message>
        <source>Unable to open JRFx file.</source>
        <translation>Die JRFx-Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Checking JRFx encryption status...</source>
        <translation>Verschlüsselung der JRFx-Datei wird geprüft...</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.</source>
        <translation>Die JRFx-Datei &apos;%1&apos; ist verschlüsselt.</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.

Please enter the password:</source>
        <translation>Die JRFx-Datei &apos;%1&apos; ist verschlüsselt.

Bitte geben Sie das Kennwort ein:</translation>
    </message>
    <message>
        <source>JRFx password</source>
        <translation>JRFx-Kennwort</translation>
    </message>
    <message>
        <source>Invalid password.

Please enter the correct password:</source>
        <translation>Falsches Kennwort.

Bitte geben Sie das richtige Kennwort ein:</translation>
    </message>
    <message>
        <source>Checking JRFx digital signature...</source>
        <translation>Digitale Signatur der JRFx-Datei wird geprüft...</translation>
    </message>
    <message>
        <source>Failed to read digital signature from JRFx file.</source>
        <translation>Die digitale Signatur der JRFx-Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The content of file &apos;%1&apos; has changed since it was exported.</source>
        <translation>Der Inhalt der Datei &apos;%1&apos; wurde seit dem Export verändert.</translation>
    </message>
    <message>
        <source>

Do you want to continue loading this file?
</source>
        <translation>

Möchten Sie diese Datei trotzdem laden?
</translation>
    </message>
    <message>
        <source>Digital Signature Check</source>
        <translation>Prüfung der digitalen Signatur</translation>
    </message>
    <message>
        <source>Reading JRFx viewport configuration...</source>
        <translation>Ansichtsfenster-Anordnung der JRFx-Datei wird gelesen...</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;%1&apos; ...</source>
        <translation>JRFx-Datenbank &apos;%1&apos; wird geöffnet ...</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;</source>
        <translation>JRFx-Datenbank wird geöffnet: &apos;</translation>
    </message>
    <message>
        <source>Invalid JRFx file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>Ungültiges JRFx-Dateiformat.

Wurde die Datei aus Kavrio Ordal exportiert, stellen Sie bitte sicher, dass &quot;Format&quot; auf &quot;Vessa&quot; gesetzt ist.

Wurde die Datei aus einer anderen Anwendung exportiert, wenden Sie sich bitte an deren Hersteller.</translation>
    </message>
    <message>
        <source>The JRFx file requires a newer version of this program.

See the About Box for information on how to obtain a new version.</source>
        <translation>Die JRFx-Datei erfordert eine neuere Version dieses Programms.

Im Fenster &quot;Über&quot; erfahren Sie, wie Sie eine neue Version erhalten.</translation>
    </message>
    <message>
        <source>General error while opening the JRFx file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>Allgemeiner Fehler beim Öffnen der JRFx-Datei.

Bitte stellen Sie sicher, dass die Datei beim Export oder bei der Übertragung nicht beschädigt wurde.

Besteht das Problem weiter, wenden Sie sich an den Softwarehersteller.</translation>
    </message>
    <message>
        <source>The description of case %1 could not be read; the case is shown without it.</source>
        <translation>Die Beschreibung von Fall %1 konnte nicht gelesen werden; der Fall wird ohne sie angezeigt.</translation>
    </message>
    <message>
        <source>The digital signature of file &apos;%1&apos; could not be checked:
%2</source>
        <translation>Die digitale Signatur der Datei &apos;%1&apos; konnte nicht geprüft werden:
%2</translation>
    </message>
    <message>
        <source>The JRFx file lists more than %1 databases, more than can be opened at once.</source>
        <translation>Die JRFx-Datei nennt mehr als %1 Datenbanken, mehr als gleichzeitig geöffnet werden können.</translation>
    </message>
</context>
<context>
    <name>XKCasePanel</name>
    <message>
        <source>Fringes</source>
        <translation>Farbkonturen</translation>
    </message>
    <message>
        <source>Iso Contour</source>
        <translation>Isolinien</translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation>Vektoren</translation>
    </message>
    <message>
        <source>Num States</source>
        <translation>Anzahl Zustände</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>Keine Informationen verfügbar.</translation>
    </message>
    <message>
        <source>JRFx Case %1</source>
        <translation>JRFx-Fall %1</translation>
    </message>
    <message>
        <source>JRF Case</source>
        <translation>JRF-Fall</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>Allgemeine Informationen</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Export Date</source>
        <translation>Exportdatum</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
</context>
<context>
    <name>XKCasePanel_base</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Table of Cases</source>
        <translation>Tabelle der Fälle</translation>
    </message>
    <message>
        <source>Show detailed</source>
        <translation>Ausführlich anzeigen</translation>
    </message>
    <message>
        <source>Case Overview</source>
        <translation>Fallübersicht</translation>
    </message>
    <message>
        <source>Increase text size</source>
        <translation>Schrift vergrößern</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Decrease text size</source>
        <translation>Schrift verkleinern</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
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
    <name>XKFileTypeAssociation</name>
    <message>
        <source>Could not write the desktop entry %1.</source>
        <translation>Der Desktop-Eintrag %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Could not make %1 the default for %2 files.</source>
        <translation>%1 konnte nicht als Standard für %2-Dateien festgelegt werden.</translation>
    </message>
    <message>
        <source>Could not write the icon file %1.</source>
        <translation>Die Symboldatei %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Could not update the file-type databases: %1</source>
        <translation>Die Dateityp-Datenbanken konnten nicht aktualisiert werden: %1</translation>
    </message>
    <message>
        <source>Could not take back the default of %1 files.</source>
        <translation>Die Standardzuordnung der %1-Dateien konnte nicht zurückgenommen werden.</translation>
    </message>
    <message>
        <source>The file types could not be associated: out of memory.</source>
        <translation>Die Dateitypen konnten nicht zugeordnet werden: kein Speicher mehr frei.</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog</name>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Image Export</source>
        <translation>Bildexport</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>Möchten Sie %1 überschreiben?
</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>Die Ansichten konnten nicht als Bild gezeichnet werden.</translation>
    </message>
    <message>
        <source>An error occurred during image export:

%1</source>
        <translation>Beim Bildexport ist ein Fehler aufgetreten:

%1</translation>
    </message>
    <message>
        <source>The views are joined with %1 pixels between them: the image is %2 x %3 pixels.</source>
        <translation>Die Ansichten werden mit %1 Pixeln Abstand zusammengefügt: Das Bild ist %2 x %3 Pixel groß.</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog_base</name>
    <message>
        <source>Export Image...</source>
        <translation>Bild exportieren...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Use current</source>
        <translation>Aktuelle verwenden</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Export active view</source>
        <translation>Aktive Ansicht exportieren</translation>
    </message>
    <message>
        <source>Export all views</source>
        <translation>Alle Ansichten exportieren</translation>
    </message>
</context>
<context>
    <name>XKMainWindow</name>
    <message>
        <source>Case Panel</source>
        <translation>Fallfenster</translation>
    </message>
    <message>
        <source>Settings Panel</source>
        <translation>Einstellungsfenster</translation>
    </message>
    <message>
        <source>Selection Panel</source>
        <translation>Auswahlfenster</translation>
    </message>
    <message>
        <source>Results Panel</source>
        <translation>Ergebnisfenster</translation>
    </message>
    <message>
        <source>Marlo Panel</source>
        <translation>Marlo-Fenster</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Could not load file %1</source>
        <translation>Die Datei %1 konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Could not convert image for copy to clipboard.</source>
        <translation>Das Bild konnte für die Zwischenablage nicht umgewandelt werden.</translation>
    </message>
    <message>
        <source>Could not access clipboard to save image.</source>
        <translation>Auf die Zwischenablage konnte nicht zugegriffen werden, um das Bild abzulegen.</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>Die Ansichten konnten nicht als Bild gezeichnet werden.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Datei öffnen...</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>Aktuelle Datei schließen</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>Bild exportieren...</translation>
    </message>
    <message>
        <source>Export view to image file</source>
        <translation>Ansicht in eine Bilddatei exportieren</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>All Views</source>
        <translation>Alle Ansichten</translation>
    </message>
    <message>
        <source>Copy all views as image to clipboard</source>
        <translation>Alle Ansichten als Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Active View</source>
        <translation>Aktive Ansicht</translation>
    </message>
    <message>
        <source>Copy active view as image to clipboard</source>
        <translation>Aktive Ansicht als Bild in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Ctrl+Alt+C</source>
        <translation>Ctrl+Alt+C</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Voreinstellungen...</translation>
    </message>
    <message>
        <source>Open preferences dialog</source>
        <translation>Dialog der Voreinstellungen öffnen</translation>
    </message>
    <message>
        <source>Show Marlo Report...</source>
        <translation>Marlo-Bericht anzeigen...</translation>
    </message>
    <message>
        <source>Show Marlo report in external browser</source>
        <translation>Marlo-Bericht im externen Browser anzeigen</translation>
    </message>
    <message>
        <source>Export Marlo Report...</source>
        <translation>Marlo-Bericht exportieren...</translation>
    </message>
    <message>
        <source>Export Marlo report files to directory</source>
        <translation>Dateien des Marlo-Berichts in einen Ordner exportieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Alt+F4</source>
        <translation>Alt+F4</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>Infobox</translation>
    </message>
    <message>
        <source>Toggle info box</source>
        <translation>Infobox ein-/ausblenden</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Toggle case name and state info</source>
        <translation>Fallname und Zustandsangabe ein-/ausblenden</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Toggle fringe legend</source>
        <translation>Legende der Farbkonturen ein-/ausblenden</translation>
    </message>
    <message>
        <source>Navigation Cube</source>
        <translation>Navigationswürfel</translation>
    </message>
    <message>
        <source>Toggle navigation cube</source>
        <translation>Navigationswürfel ein-/ausblenden</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Schlagschatten</translation>
    </message>
    <message>
        <source>Toggle drop shadow</source>
        <translation>Schlagschatten ein-/ausblenden</translation>
    </message>
    <message>
        <source>Set White Background</source>
        <translation>Weißer Hintergrund</translation>
    </message>
    <message>
        <source>Set white background</source>
        <translation>Hintergrund weiß setzen</translation>
    </message>
    <message>
        <source>Show Filled Contours</source>
        <translation>Gefüllte Konturen anzeigen</translation>
    </message>
    <message>
        <source>Toggle filled contours</source>
        <translation>Gefüllte Konturen ein-/ausschalten</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the view</source>
        <translation>Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>Modell einpassen</translation>
    </message>
    <message>
        <source>Show whole model</source>
        <translation>Ganzes Modell zeigen</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Rubber Band Zoom</source>
        <translation>Rechteckzoom</translation>
    </message>
    <message>
        <source>Zoom into specified frame</source>
        <translation>In einen aufgezogenen Rahmen zoomen</translation>
    </message>
    <message>
        <source>One Viewport</source>
        <translation>Ein Ansichtsfenster</translation>
    </message>
    <message>
        <source>Show one viewport only</source>
        <translation>Nur ein Ansichtsfenster zeigen</translation>
    </message>
    <message>
        <source>Two Viewports</source>
        <translation>Zwei Ansichtsfenster</translation>
    </message>
    <message>
        <source>Show two viewports, one left and one right</source>
        <translation>Zwei Ansichtsfenster zeigen, links und rechts</translation>
    </message>
    <message>
        <source>Show two viewports, one top and one bottom</source>
        <translation>Zwei Ansichtsfenster zeigen, oben und unten</translation>
    </message>
    <message>
        <source>Three Viewports</source>
        <translation>Drei Ansichtsfenster</translation>
    </message>
    <message>
        <source>Show three viewports, one left and two right</source>
        <translation>Drei Ansichtsfenster zeigen, eines links und zwei rechts</translation>
    </message>
    <message>
        <source>Show three viewports, one top and two bottom</source>
        <translation>Drei Ansichtsfenster zeigen, eines oben und zwei unten</translation>
    </message>
    <message>
        <source>Four Viewports</source>
        <translation>Vier Ansichtsfenster</translation>
    </message>
    <message>
        <source>Show four viewports</source>
        <translation>Vier Ansichtsfenster zeigen</translation>
    </message>
    <message>
        <source>Perspective Projection</source>
        <translation>Perspektivische Projektion</translation>
    </message>
    <message>
        <source>Set perspective or orthogonal projection</source>
        <translation>Perspektivische oder orthogonale Projektion wählen</translation>
    </message>
    <message>
        <source>Move As Outline</source>
        <translation>Beim Bewegen als Umriss</translation>
    </message>
    <message>
        <source>Toggle moving of model as outline</source>
        <translation>Modell beim Bewegen als Umriss zeichnen, ein/aus</translation>
    </message>
    <message>
        <source>Synchronous Navigation</source>
        <translation>Synchrone Navigation</translation>
    </message>
    <message>
        <source>Synchronize navigation for all viewports</source>
        <translation>Navigation aller Ansichtsfenster synchronisieren</translation>
    </message>
    <message>
        <source>Automatic Rotation Point</source>
        <translation>Automatischer Drehpunkt</translation>
    </message>
    <message>
        <source>Toggle automatic setting of rotation point</source>
        <translation>Automatisches Setzen des Drehpunkts ein-/ausschalten</translation>
    </message>
    <message>
        <source>Set Rotation Point</source>
        <translation>Drehpunkt setzen</translation>
    </message>
    <message>
        <source>Set rotation point manually</source>
        <translation>Drehpunkt von Hand setzen</translation>
    </message>
    <message>
        <source>Zoom Navigation</source>
        <translation>Zoom-Navigation</translation>
    </message>
    <message>
        <source>Choose zoom navigation</source>
        <translation>Zoom-Navigation wählen</translation>
    </message>
    <message>
        <source>Walk Navigation</source>
        <translation>Begehungsnavigation</translation>
    </message>
    <message>
        <source>Choose walk navigation to go inside the model</source>
        <translation>Begehungsnavigation wählen, um sich im Modell zu bewegen</translation>
    </message>
    <message>
        <source>Spin Model</source>
        <translation>Modell rotieren lassen</translation>
    </message>
    <message>
        <source>Toggle spin rotation of model</source>
        <translation>Dauerdrehung des Modells ein-/ausschalten</translation>
    </message>
    <message>
        <source>+ X-Axis</source>
        <translation>+ X-Achse</translation>
    </message>
    <message>
        <source>View from positive X axis</source>
        <translation>Ansicht von der positiven X-Achse</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>- X-Axis</source>
        <translation>- X-Achse</translation>
    </message>
    <message>
        <source>View from negative X axis</source>
        <translation>Ansicht von der negativen X-Achse</translation>
    </message>
    <message>
        <source>Shift+X</source>
        <translation>Shift+X</translation>
    </message>
    <message>
        <source>+ Y-Axis</source>
        <translation>+ Y-Achse</translation>
    </message>
    <message>
        <source>View from positive Y axis</source>
        <translation>Ansicht von der positiven Y-Achse</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>- Y-Axis</source>
        <translation>- Y-Achse</translation>
    </message>
    <message>
        <source>View from negative Y axis</source>
        <translation>Ansicht von der negativen Y-Achse</translation>
    </message>
    <message>
        <source>Shift+Y</source>
        <translation>Shift+Y</translation>
    </message>
    <message>
        <source>+ Z-Axis</source>
        <translation>+ Z-Achse</translation>
    </message>
    <message>
        <source>View from positive Z axis</source>
        <translation>Ansicht von der positiven Z-Achse</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>- Z-Axis</source>
        <translation>- Z-Achse</translation>
    </message>
    <message>
        <source>View from negative Z axis</source>
        <translation>Ansicht von der negativen Z-Achse</translation>
    </message>
    <message>
        <source>Shift+Z</source>
        <translation>Shift+Z</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>Bauteil auswählen</translation>
    </message>
    <message>
        <source>Select a part and show details in the selection panel</source>
        <translation>Bauteil auswählen und Details im Auswahlfenster zeigen</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>Element auswählen</translation>
    </message>
    <message>
        <source>Select an element and show details in the selection panel</source>
        <translation>Element auswählen und Details im Auswahlfenster zeigen</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>Knoten auswählen</translation>
    </message>
    <message>
        <source>Select a node and show details in the selection panel</source>
        <translation>Knoten auswählen und Details im Auswahlfenster zeigen</translation>
    </message>
    <message>
        <source>Measure Distance</source>
        <translation>Abstand messen</translation>
    </message>
    <message>
        <source>Measure distance between two points on the model</source>
        <translation>Abstand zwischen zwei Punkten des Modells messen</translation>
    </message>
    <message>
        <source>Delete Distance Measurement</source>
        <translation>Abstandsmessung löschen</translation>
    </message>
    <message>
        <source>Delete current distance measurement</source>
        <translation>Aktuelle Abstandsmessung löschen</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Toggle full screen viewing mode (F11)</source>
        <translation>Vollbildmodus ein-/ausschalten (F11)</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Play Backward</source>
        <translation>Rückwärts abspielen</translation>
    </message>
    <message>
        <source>Play animation backward</source>
        <translation>Animation rückwärts abspielen</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Schritt zurück</translation>
    </message>
    <message>
        <source>Go one animation step backward</source>
        <translation>Einen Animationsschritt zurückgehen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause animation</source>
        <translation>Animation anhalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Schritt vor</translation>
    </message>
    <message>
        <source>Go one animation step forward</source>
        <translation>Einen Animationsschritt vorgehen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play animation forward</source>
        <translation>Animation vorwärts abspielen</translation>
    </message>
    <message>
        <source>Setup multi case animation</source>
        <translation>Mehrfall-Animation einrichten</translation>
    </message>
    <message>
        <source>Setup a multi case animation looping over all cases and their individual animations.</source>
        <translation>Eine Mehrfall-Animation einrichten, die alle Fälle mit ihren eigenen Animationen nacheinander durchläuft.</translation>
    </message>
    <message>
        <source>Next Case</source>
        <translation>Nächster Fall</translation>
    </message>
    <message>
        <source>Load next case in file into the active view</source>
        <translation>Nächsten Fall der Datei in die aktive Ansicht laden</translation>
    </message>
    <message>
        <source>Previous Case</source>
        <translation>Vorheriger Fall</translation>
    </message>
    <message>
        <source>Load previous case in file into the active view</source>
        <translation>Vorherigen Fall der Datei in die aktive Ansicht laden</translation>
    </message>
    <message>
        <source>Load a case into the active view</source>
        <translation>Einen Fall in die aktive Ansicht laden</translation>
    </message>
    <message>
        <source>Show the case panel</source>
        <translation>Fallfenster zeigen</translation>
    </message>
    <message>
        <source>Show the selection panel</source>
        <translation>Auswahlfenster zeigen</translation>
    </message>
    <message>
        <source>Show the panel for part and element set settings</source>
        <translation>Fenster für die Einstellungen von Bauteilen und Elementgruppen zeigen</translation>
    </message>
    <message>
        <source>Show the panel for result selection and result settings</source>
        <translation>Fenster für Ergebnisauswahl und Ergebniseinstellungen zeigen</translation>
    </message>
    <message>
        <source>Show the panel for defining viewpoints in Marlo reports</source>
        <translation>Fenster zum Festlegen von Blickpunkten für Marlo-Berichte zeigen</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <source>Show help contents</source>
        <translation>Inhalt der Hilfe zeigen</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Show application and vendor information</source>
        <translation>Angaben zur Anwendung und zum Hersteller zeigen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>A&amp;nimation</translation>
    </message>
    <message>
        <source>&amp;Case</source>
        <translation>Fa&amp;ll</translation>
    </message>
    <message>
        <source>&amp;Panels</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>Marlo Report</source>
        <translation>Marlo-Bericht</translation>
    </message>
    <message>
        <source>Navigation Mode</source>
        <translation>Navigationsmodus</translation>
    </message>
    <message>
        <source>View From</source>
        <translation>Ansicht von</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Viewports</source>
        <translation>Ansichtsfenster</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Setting up multi case animation...</source>
        <translation>Mehrfall-Animation wird eingerichtet...</translation>
    </message>
    <message>
        <source>Unable to find Marlo report in file.
Please contact the application vendor if the problem persists.</source>
        <translation>In der Datei wurde kein Marlo-Bericht gefunden.
Besteht das Problem weiter, wenden Sie sich bitte an den Hersteller der Anwendung.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Could not create a temporary directory.</source>
        <translation>Der MARLO-Bericht konnte nicht im Browser gezeigt werden.
Ein temporärer Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Failed writing files to temporary directory.</source>
        <translation>Der MARLO-Bericht konnte nicht im Browser gezeigt werden.
Die Dateien konnten nicht in den temporären Ordner geschrieben werden.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Environment variable &apos;marlo_browser&apos; undefined and
the shell failed to execute.</source>
        <translation>Der MARLO-Bericht konnte nicht im Browser gezeigt werden.
Die Umgebungsvariable &apos;marlo_browser&apos; ist nicht gesetzt und
die Shell konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
%1 failed to execute.
Error code: %2</source>
        <translation>Der MARLO-Bericht konnte nicht im Browser gezeigt werden.
%1 konnte nicht ausgeführt werden.
Fehlercode: %2</translation>
    </message>
    <message>
        <source>Export Marlo report to directory</source>
        <translation>Marlo-Bericht in einen Ordner exportieren</translation>
    </message>
    <message>
        <source>Could not write the report file %1.
%2</source>
        <translation>Die Berichtsdatei %1 konnte nicht geschrieben werden.
%2</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel</name>
    <message>
        <source>Unable to open Marlo viewpoints file
&apos;%1&apos;
for writing.</source>
        <translation>Die Marlo-Blickpunktdatei
&apos;%1&apos;
kann nicht zum Schreiben geöffnet werden.</translation>
    </message>
    <message>
        <source>Error while creating snapshot for viewpoint.</source>
        <translation>Fehler beim Erstellen der Momentaufnahme des Blickpunkts.</translation>
    </message>
    <message>
        <source>New viewpoint</source>
        <translation>Neuer Blickpunkt</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
for Marlo viewpoints not defined.</source>
        <translation>Der Ordner KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
für Marlo-Blickpunkte ist nicht festgelegt.</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
for Marlo viewpoints does not exist.</source>
        <translation>Der Ordner KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
für Marlo-Blickpunkte existiert nicht.</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel_base</name>
    <message>
        <source>Marlo viewpoints</source>
        <translation>Marlo-Blickpunkte</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source>Viewpoints</source>
        <translation>Blickpunkte</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>Unterstrichen</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>JRF(x) file type association.</source>
        <translation>Zuordnung der Dateitypen JRF(x).</translation>
    </message>
    <message>
        <source>This program will be associated with .jrf and .jrfx files,
overwriting previous program associations for these file types.

Do you want to continue?</source>
        <translation>Dieses Programm wird den Dateien .jrf und .jrfx zugeordnet;
bisherige Programmzuordnungen dieser Dateitypen werden überschrieben.

Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>The file types could not be associated:</source>
        <translation>Die Dateitypen konnten nicht zugeordnet werden:</translation>
    </message>
    <message>
        <source>The file types could not be unassociated:</source>
        <translation>Die Zuordnung der Dateitypen konnte nicht aufgehoben werden:</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog_base</name>
    <message>
        <source>Preferences</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Application Settings</source>
        <translation>Anwendungseinstellungen</translation>
    </message>
    <message>
        <source>JRF(x) files</source>
        <translation>JRF(x)-Dateien</translation>
    </message>
    <message>
        <source>Associate</source>
        <translation>Zuordnen</translation>
    </message>
    <message>
        <source>Unassociate</source>
        <translation>Zuordnung aufheben</translation>
    </message>
    <message>
        <source>Navigation profile</source>
        <translation>Navigationsprofil</translation>
    </message>
    <message>
        <source>Toolbar icon size</source>
        <translation>Symbolgröße der Werkzeugleisten</translation>
    </message>
    <message>
        <source>Default (24x24 pixels)</source>
        <translation>Standard (24x24 Pixel)</translation>
    </message>
    <message>
        <source>Small (16x16 pixels)</source>
        <translation>Klein (16x16 Pixel)</translation>
    </message>
    <message>
        <source>Rendering Settings</source>
        <translation>Darstellungseinstellungen</translation>
    </message>
    <message>
        <source>Fast single frame drawing</source>
        <translation>Schnelles Zeichnen einzelner Bilder</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Use flipbook animation</source>
        <translation>Daumenkino-Animation verwenden</translation>
    </message>
    <message>
        <source>Maximum animation FPS</source>
        <translation>Maximale Bildrate der Animation (FPS)</translation>
    </message>
    <message>
        <source>Use software OpenGL</source>
        <translation>Software-OpenGL verwenden</translation>
    </message>
    <message>
        <source>Keep data in memory for fast switching between cases. Disable this if you are low on main memory.</source>
        <translation>Daten im Speicher halten, um schnell zwischen Fällen zu wechseln. Schalten Sie dies bei knappem Arbeitsspeicher aus.</translation>
    </message>
    <message>
        <source>Keep data in memory</source>
        <translation>Daten im Speicher halten</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel</name>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Normal reverted</source>
        <translation>Normal umgekehrt</translation>
    </message>
    <message>
        <source>Black to white</source>
        <translation>Schwarz nach Weiß</translation>
    </message>
    <message>
        <source>White to black</source>
        <translation>Weiß nach Schwarz</translation>
    </message>
    <message>
        <source>Blue to red</source>
        <translation>Blau nach Rot</translation>
    </message>
    <message>
        <source>Red to blue</source>
        <translation>Rot nach Blau</translation>
    </message>
    <message>
        <source>Blue to green</source>
        <translation>Blau nach Grün</translation>
    </message>
    <message>
        <source>Yellow to red</source>
        <translation>Gelb nach Rot</translation>
    </message>
    <message>
        <source>Metal casting</source>
        <translation>Metallguss</translation>
    </message>
    <message>
        <source>Green to red</source>
        <translation>Grün nach Rot</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Scalars</source>
        <translation>Skalare</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel_base</name>
    <message>
        <source>Results Panel</source>
        <translation>Ergebnisfenster</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Aktiver Fall</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Define the legend&apos;s value range</source>
        <translation>Wertebereich der Legende festlegen</translation>
    </message>
    <message>
        <source>Automatic range settings</source>
        <translation>Bereich automatisch</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Disabling auto apply improves usability with large datasets</source>
        <translation>Ohne automatisches Übernehmen lässt sich mit großen Datensätzen besser arbeiten</translation>
    </message>
    <message>
        <source>Auto apply</source>
        <translation>Automatisch übernehmen</translation>
    </message>
    <message>
        <source>Legend settings</source>
        <translation>Legendeneinstellungen</translation>
    </message>
    <message>
        <source>Coloring:</source>
        <translation>Farbgebung:</translation>
    </message>
    <message>
        <source>Select a color scale</source>
        <translation>Farbskala wählen</translation>
    </message>
    <message>
        <source>Use leveled color scale</source>
        <translation>Gestufte Farbskala verwenden</translation>
    </message>
    <message>
        <source>Leveled</source>
        <translation>Gestuft</translation>
    </message>
    <message>
        <source>Define the number of levels in the color scale (1 to 100)</source>
        <translation>Anzahl der Stufen der Farbskala festlegen (1 bis 100)</translation>
    </message>
    <message>
        <source> Levels</source>
        <translation> Stufen</translation>
    </message>
    <message>
        <source>Use continuous color scale</source>
        <translation>Stufenlose Farbskala verwenden</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Stufenlos</translation>
    </message>
    <message>
        <source>Use logarithmic scaling of the color legend instead of linear scaling</source>
        <translation>Farblegende logarithmisch statt linear skalieren</translation>
    </message>
    <message>
        <source>Logarithmic scaling</source>
        <translation>Logarithmische Skalierung</translation>
    </message>
    <message>
        <source>Out of range as undefined</source>
        <translation>Außerhalb des Bereichs als undefiniert</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel</name>
    <message>
        <source>No part selected.</source>
        <translation>Kein Bauteil ausgewählt.</translation>
    </message>
    <message>
        <source>No element selected.</source>
        <translation>Kein Element ausgewählt.</translation>
    </message>
    <message>
        <source>No node selected.</source>
        <translation>Kein Knoten ausgewählt.</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel_base</name>
    <message>
        <source>Selection Panel</source>
        <translation>Auswahlfenster</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Aktiver Fall</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Bauteil</translation>
    </message>
    <message>
        <source>Part information</source>
        <translation>Bauteilinformationen</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Node information</source>
        <translation>Knoteninformationen</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Tabs on top</source>
        <translation>Reiter oben</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel</name>
    <message>
        <source>All parts</source>
        <translation>Alle Bauteile</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Sichtbar</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>Alle Gruppen</translation>
    </message>
    <message>
        <source>Error while updating element set visibility for &apos;%s&apos;.</source>
        <translation>Fehler beim Aktualisieren der Sichtbarkeit der Elementgruppe &apos;%s&apos;.</translation>
    </message>
    <message>
        <source>Error while updating element set visibility.</source>
        <translation>Fehler beim Aktualisieren der Sichtbarkeit der Elementgruppen.</translation>
    </message>
    <message>
        <source>Error while changing element set draw style.</source>
        <translation>Fehler beim Ändern der Darstellungsart der Elementgruppen.</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel_base</name>
    <message>
        <source>Settings Panel</source>
        <translation>Einstellungsfenster</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Aktiver Fall</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Bauteile</translation>
    </message>
    <message>
        <source>Right click in empty area to clear part selection.</source>
        <translation>Rechtsklick auf eine leere Stelle hebt die Bauteilauswahl auf.</translation>
    </message>
    <message>
        <source>Table of Parts</source>
        <translation>Tabelle der Bauteile</translation>
    </message>
    <message>
        <source>Draw Style</source>
        <translation>Darstellungsart</translation>
    </message>
    <message>
        <source>Part visibility</source>
        <translation>Sichtbarkeit der Bauteile</translation>
    </message>
    <message>
        <source>Draw as lines</source>
        <translation>Als Linien zeichnen</translation>
    </message>
    <message>
        <source>Draw as filled surface</source>
        <translation>Als gefüllte Fläche zeichnen</translation>
    </message>
    <message>
        <source>Draw as points</source>
        <translation>Als Punkte zeichnen</translation>
    </message>
    <message>
        <source>Show mesh lines on surface</source>
        <translation>Netzlinien auf der Fläche zeigen</translation>
    </message>
    <message>
        <source>Draw as outlines</source>
        <translation>Als Umrisse zeichnen</translation>
    </message>
    <message>
        <source>Show outlines on surface</source>
        <translation>Umrisse auf der Fläche zeigen</translation>
    </message>
    <message>
        <source>Draw as lines, with hidden lines removed</source>
        <translation>Als Linien ohne verdeckte Kanten zeichnen</translation>
    </message>
    <message>
        <source>Show draw style interface only on demand as a context menu</source>
        <translation>Darstellungsarten nur bei Bedarf als Kontextmenü zeigen</translation>
    </message>
    <message>
        <source>As contex menu</source>
        <translation>Als Kontextmenü</translation>
    </message>
    <message>
        <source>Choose parts and modify the draw style.</source>
        <translation>Bauteile wählen und ihre Darstellungsart ändern.</translation>
    </message>
    <message>
        <source>Element Sets</source>
        <translation>Elementgruppen</translation>
    </message>
    <message>
        <source>Modification of element set visibility</source>
        <translation>Sichtbarkeit der Elementgruppen ändern</translation>
    </message>
    <message>
        <source>Show all element sets</source>
        <translation>Alle Elementgruppen zeigen</translation>
    </message>
    <message>
        <source>Show visible element sets only</source>
        <translation>Nur sichtbare Elementgruppen zeigen</translation>
    </message>
    <message>
        <source>Show visible</source>
        <translation>Sichtbare zeigen</translation>
    </message>
    <message>
        <source>Show invisible sets only</source>
        <translation>Nur unsichtbare Gruppen zeigen</translation>
    </message>
    <message>
        <source>Show invisible</source>
        <translation>Unsichtbare zeigen</translation>
    </message>
    <message>
        <source>Use checkboxes or context menu to modify the visibility of element sets.</source>
        <translation>Ändern Sie die Sichtbarkeit der Elementgruppen mit den Kontrollkästchen oder dem Kontextmenü.</translation>
    </message>
    <message>
        <source>Table of Element Sets</source>
        <translation>Tabelle der Elementgruppen</translation>
    </message>
    <message>
        <source>Choose element sets and modify the visibility.</source>
        <translation>Elementgruppen wählen und ihre Sichtbarkeit ändern.</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Displacement scaling factor</source>
        <translation>Skalierungsfaktor der Verschiebungen</translation>
    </message>
    <message>
        <source>Tabs on top</source>
        <translation>Reiter oben</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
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
    <name>XKSystemDetailsDialog</name>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Enabled (ICD)</source>
        <translation>Aktiviert (ICD)</translation>
    </message>
    <message>
        <source>Partially (MCD)</source>
        <translation>Teilweise (MCD)</translation>
    </message>
    <message>
        <source>OS Version: N/A</source>
        <translation>Betriebssystemversion: k. A.</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier N/A</source>
        <translation>CPU-Herstellerkennung k. A.</translation>
    </message>
    <message>
        <source>CPU Name: N/A</source>
        <translation>CPU-Name: k. A.</translation>
    </message>
    <message>
        <source>CPU Identifier: N/A</source>
        <translation>CPU-Kennung: k. A.</translation>
    </message>
    <message>
        <source>Physical Memory: N/A</source>
        <translation>Arbeitsspeicher: k. A.</translation>
    </message>
    <message>
        <source>Main Software Version: N/A</source>
        <translation>Version der Hauptsoftware: k. A.</translation>
    </message>
    <message>
        <source>Kavrio API Version: N/A</source>
        <translation>Kavrio-API-Version: k. A.</translation>
    </message>
    <message>
        <source>Qt Version: N/A</source>
        <translation>Qt-Version: k. A.</translation>
    </message>
    <message>
        <source>libzip Version: N/A</source>
        <translation>libzip-Version: k. A.</translation>
    </message>
    <message>
        <source>TinyXML Version: N/A</source>
        <translation>TinyXML-Version: k. A.</translation>
    </message>
    <message>
        <source>Custom Version Info: N/A</source>
        <translation>Eigene Versionsangabe: k. A.</translation>
    </message>
    <message>
        <source>Vendor: N/A</source>
        <translation>Hersteller: k. A.</translation>
    </message>
    <message>
        <source>Renderer: N/A</source>
        <translation>Renderer: k. A.</translation>
    </message>
    <message>
        <source>GL Version: N/A</source>
        <translation>GL-Version: k. A.</translation>
    </message>
    <message>
        <source>GLU Version: N/A</source>
        <translation>GLU-Version: k. A.</translation>
    </message>
    <message>
        <source>Acceleration: N/A</source>
        <translation>Beschleunigung: k. A.</translation>
    </message>
    <message>
        <source>Double Buffering: N/A</source>
        <translation>Doppelpufferung: k. A.</translation>
    </message>
    <message>
        <source>Stereo View: N/A</source>
        <translation>Stereoansicht: k. A.</translation>
    </message>
    <message>
        <source>Color Depth: N/A</source>
        <translation>Farbtiefe: k. A.</translation>
    </message>
    <message>
        <source>Depth Buffer Size: N/A</source>
        <translation>Größe des Tiefenpuffers: k. A.</translation>
    </message>
    <message>
        <source>Stencil Buffer Size: N/A</source>
        <translation>Größe des Stencil-Puffers: k. A.</translation>
    </message>
    <message>
        <source>Color Buffer (RGBA): N/A</source>
        <translation>Farbpuffer (RGBA): k. A.</translation>
    </message>
    <message>
        <source>Accumulation Buffer (RGBA): N/A</source>
        <translation>Akkumulationspuffer (RGBA): k. A.</translation>
    </message>
    <message>
        <source>Offscreen Rendering: N/A</source>
        <translation>Zeichnen außerhalb des Bildschirms: k. A.</translation>
    </message>
    <message>
        <source>Auxiliary Buffers: N/A</source>
        <translation>Hilfspuffer: k. A.</translation>
    </message>
    <message>
        <source>No Available Extensions</source>
        <translation>Keine Erweiterungen verfügbar</translation>
    </message>
    <message>
        <source>Could not access clipboard.</source>
        <translation>Auf die Zwischenablage konnte nicht zugegriffen werden.</translation>
    </message>
    <message>
        <source>Save Information to File</source>
        <translation>Informationen in Datei speichern</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>Möchten Sie %1 überschreiben?
</translation>
    </message>
    <message>
        <source>The report could not be saved to %1.</source>
        <translation>Der Bericht konnte nicht unter %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>XKSystemDetailsDialog_base</name>
    <message>
        <source>System Details</source>
        <translation>Systemdetails</translation>
    </message>
    <message>
        <source>Use the check box to show or hide system details.</source>
        <translation>Mit dem Kontrollkästchen blenden Sie die Systemdetails ein oder aus.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>OS version:</source>
        <translation>Betriebssystemversion:</translation>
    </message>
    <message>
        <source>OS Version</source>
        <translation>Betriebssystemversion</translation>
    </message>
    <message>
        <source>CPU vendor identifier:</source>
        <translation>CPU-Herstellerkennung:</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier</source>
        <translation>CPU-Herstellerkennung</translation>
    </message>
    <message>
        <source>CPU name:</source>
        <translation>CPU-Name:</translation>
    </message>
    <message>
        <source>CPU Name</source>
        <translation>CPU-Name</translation>
    </message>
    <message>
        <source>CPU identifier:</source>
        <translation>CPU-Kennung:</translation>
    </message>
    <message>
        <source>CPU Identifier</source>
        <translation>CPU-Kennung</translation>
    </message>
    <message>
        <source>Physical memory:</source>
        <translation>Arbeitsspeicher:</translation>
    </message>
    <message>
        <source>? MB</source>
        <translation>? MB</translation>
    </message>
    <message>
        <source>Use the check box to show or hide software details.</source>
        <translation>Mit dem Kontrollkästchen blenden Sie die Softwaredetails ein oder aus.</translation>
    </message>
    <message>
        <source>Software Modules</source>
        <translation>Softwaremodule</translation>
    </message>
    <message>
        <source>Main software version:</source>
        <translation>Version der Hauptsoftware:</translation>
    </message>
    <message>
        <source>Main Software Version</source>
        <translation>Version der Hauptsoftware</translation>
    </message>
    <message>
        <source>Kavrio API version:</source>
        <translation>Kavrio-API-Version:</translation>
    </message>
    <message>
        <source>Kavrio API Version</source>
        <translation>Kavrio-API-Version</translation>
    </message>
    <message>
        <source>Qt version:</source>
        <translation>Qt-Version:</translation>
    </message>
    <message>
        <source>Qt Version</source>
        <translation>Qt-Version</translation>
    </message>
    <message>
        <source>libzip version:</source>
        <translation>libzip-Version:</translation>
    </message>
    <message>
        <source>libzip Version</source>
        <translation>libzip-Version</translation>
    </message>
    <message>
        <source>TinyXML version:</source>
        <translation>TinyXML-Version:</translation>
    </message>
    <message>
        <source>TinyXML Version</source>
        <translation>TinyXML-Version</translation>
    </message>
    <message>
        <source>Use the check box to show or hide OpenGL driver details.</source>
        <translation>Mit dem Kontrollkästchen blenden Sie die Angaben zum OpenGL-Treiber ein oder aus.</translation>
    </message>
    <message>
        <source>OpenGL Driver</source>
        <translation>OpenGL-Treiber</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <source>Vendor Text</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Renderer:</source>
        <translation>Renderer:</translation>
    </message>
    <message>
        <source>Renderer Text</source>
        <translation>Renderer</translation>
    </message>
    <message>
        <source>GL version:</source>
        <translation>GL-Version:</translation>
    </message>
    <message>
        <source>GL Version Text</source>
        <translation>GL-Version</translation>
    </message>
    <message>
        <source>GLU version:</source>
        <translation>GLU-Version:</translation>
    </message>
    <message>
        <source>GLU Version Text</source>
        <translation>GLU-Version</translation>
    </message>
    <message>
        <source>OpenGL Display Mode for Active View</source>
        <translation>OpenGL-Anzeigemodus der aktiven Ansicht</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>Beschleunigung:</translation>
    </message>
    <message>
        <source>Acceleration Text</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>Double buffering:</source>
        <translation>Doppelpufferung:</translation>
    </message>
    <message>
        <source>Double Buffering Text</source>
        <translation>Doppelpufferung</translation>
    </message>
    <message>
        <source>Stereo view:</source>
        <translation>Stereoansicht:</translation>
    </message>
    <message>
        <source>Stereo View Text</source>
        <translation>Stereoansicht</translation>
    </message>
    <message>
        <source>Color depth:</source>
        <translation>Farbtiefe:</translation>
    </message>
    <message>
        <source>Color Depth Text</source>
        <translation>Farbtiefe</translation>
    </message>
    <message>
        <source>Depth buffer size:</source>
        <translation>Größe des Tiefenpuffers:</translation>
    </message>
    <message>
        <source>Depth Buffer Size Text</source>
        <translation>Größe des Tiefenpuffers</translation>
    </message>
    <message>
        <source>Stencil buffer size:</source>
        <translation>Größe des Stencil-Puffers:</translation>
    </message>
    <message>
        <source>Stencil Buffer Size Text</source>
        <translation>Größe des Stencil-Puffers</translation>
    </message>
    <message>
        <source>Color buffer:</source>
        <translation>Farbpuffer:</translation>
    </message>
    <message>
        <source>RGBA Text</source>
        <translation>RGBA</translation>
    </message>
    <message>
        <source>Accumulation buffer:</source>
        <translation>Akkumulationspuffer:</translation>
    </message>
    <message>
        <source>Accum RGBA Text</source>
        <translation>Akkumulation RGBA</translation>
    </message>
    <message>
        <source>Offscreen rendering:</source>
        <translation>Zeichnen außerhalb des Bildschirms:</translation>
    </message>
    <message>
        <source>Offscreen Rendering</source>
        <translation>Zeichnen außerhalb des Bildschirms</translation>
    </message>
    <message>
        <source>Auxiliary buffers:</source>
        <translation>Hilfspuffer:</translation>
    </message>
    <message>
        <source>Aux Buffers</source>
        <translation>Hilfspuffer</translation>
    </message>
    <message>
        <source>Available GL/GLU Extensions</source>
        <translation>Verfügbare GL/GLU-Erweiterungen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Copy To Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>XKTWCases</name>
    <message>
        <source>View %1</source>
        <translation>Ansicht %1</translation>
    </message>
    <message>
        <source>Assign Case to Active View</source>
        <translation>Fall der aktiven Ansicht zuweisen</translation>
    </message>
    <message>
        <source>Assign Case to View</source>
        <translation>Fall einer Ansicht zuweisen</translation>
    </message>
    <message>
        <source>Superimpose Case on Active View</source>
        <translation>Fall der aktiven Ansicht überlagern</translation>
    </message>
    <message>
        <source>Superimpose Case to View</source>
        <translation>Fall einer Ansicht überlagern</translation>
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
    <name>XKUIMediaHintBelvar</name>
    <message>
        <source>Norlind AS 2024</source>
        <translation>Norlind AS 2024</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Faxnummer</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Messenger-Konto</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintBrondex</name>
    <message>
        <source>Copyright (c) Brondex. All rights reserved.</source>
        <translation>Copyright (c) Brondex. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintHVQ</name>
    <message>
        <source>Pavon Mirgol Viewer is an add-on to the Mirgol product of HVQS.</source>
        <translation>Pavon Mirgol Viewer ist eine Erweiterung des Produkts Mirgol von HVQS.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintKivu</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS. All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintNorlind</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS.
All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS.
Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintOlvan</name>
    <message>
        <source>Rights notice</source>
        <translation>Rechtshinweis</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Faxnummer</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Messenger-Konto</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTalvo</name>
    <message>
        <source>Copyright (c) Talvo. All rights reserved.</source>
        <translation>Copyright (c) Talvo. Alle Rechte vorbehalten.</translation>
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
    <message>
        <source>Copyright (c) TorMel Corporation. All rights reserved.</source>
        <translation>Copyright (c) TorMel Corporation. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintUlmar</name>
    <message>
        <source>Rights notice</source>
        <translation>Rechtshinweis</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Faxnummer</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Messenger-Konto</translation>
    </message>
</context>
<context>
    <name>XKViewCase</name>
    <message>
        <source>Coord.</source>
        <translation>Koord.</translation>
    </message>
    <message>
        <source>Scalar</source>
        <translation>Skalar</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>Vektor</translation>
    </message>
    <message>
        <source>Unknown feature part.</source>
        <translation>Unbekanntes Szenenobjekt.</translation>
    </message>
    <message>
        <source>Source Part</source>
        <translation>Ausgangsbauteil</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Frame&lt;/p&gt;</source>
        <translation>&lt;p&gt;Kein Bild&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Bauteil</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Iso surface</source>
        <translation>Isofläche</translation>
    </message>
    <message>
        <source>Iso Scalar</source>
        <translation>Isoskalar</translation>
    </message>
    <message>
        <source>Iso Value</source>
        <translation>Isowert</translation>
    </message>
    <message>
        <source>Cut plane</source>
        <translation>Schnittebene</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Cut surface</source>
        <translation>Schnittfläche</translation>
    </message>
    <message>
        <source>computed on grid</source>
        <translation>auf Gitter berechnet</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Isolinien</translation>
    </message>
    <message>
        <source>Referenced Results</source>
        <translation>Verknüpfte Ergebnisse</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Source Element</source>
        <translation>Ausgangselement</translation>
    </message>
    <message>
        <source>Point on </source>
        <translation>Punkt auf </translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>Koordinate</translation>
    </message>
    <message>
        <source>Polygon on </source>
        <translation>Polygon auf </translation>
    </message>
    <message>
        <source>Polygon Nodes</source>
        <translation>Polygonknoten</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Undefiniert</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Details zeigen</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>Details ausblenden</translation>
    </message>
    <message>
        <source>of</source>
        <translation>von</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>Keine Informationen verfügbar.</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part ID&lt;/p&gt;</source>
        <translation>&lt;p&gt;Keine Bauteil-ID&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;Kein Bauteil&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;Kein FE-Bauteil&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Model&lt;/p&gt;</source>
        <translation>&lt;p&gt;Kein FE-Modell&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Mehrere</translation>
    </message>
    <message>
        <source>Part Description</source>
        <translation>Bauteilbeschreibung</translation>
    </message>
    <message>
        <source>Num Elements</source>
        <translation>Anzahl Elemente</translation>
    </message>
    <message>
        <source>Num Nodes</source>
        <translation>Anzahl Knoten</translation>
    </message>
    <message>
        <source>Element Type</source>
        <translation>Elementtyp</translation>
    </message>
    <message>
        <source>Num Polygons</source>
        <translation>Anzahl Polygone</translation>
    </message>
    <message>
        <source>Num Connects</source>
        <translation>Anzahl Verbindungen</translation>
    </message>
    <message>
        <source>Num Element Nodes</source>
        <translation>Anzahl Elementknoten</translation>
    </message>
    <message>
        <source>Part Index</source>
        <translation>Bauteilindex</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>No nodal result</source>
        <translation>Kein Knotenergebnis</translation>
    </message>
    <message>
        <source>Connectivity for Node</source>
        <translation>Verbindungen des Knotens</translation>
    </message>
    <message>
        <source>Local Index</source>
        <translation>Lokaler Index</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Elements&lt;/p&gt;</source>
        <translation>&lt;p&gt;Keine FE-Elemente&lt;/p&gt;</translation>
    </message>
    <message>
        <source>node</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>face</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>Flächen</translation>
    </message>
    <message>
        <source>Surfaces</source>
        <translation>Flächen</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Neighbour Element</source>
        <translation>Nachbarelement</translation>
    </message>
    <message>
        <source>surface</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Element Nodes</source>
        <translation>Elementknoten</translation>
    </message>
    <message>
        <source>Node ID</source>
        <translation>Knoten-ID</translation>
    </message>
</context>
<context>
    <name>XKViewManager</name>
    <message>
        <source>Failed to setup animation on view %1.
</source>
        <translation>Die Animation der Ansicht %1 konnte nicht eingerichtet werden.
</translation>
    </message>
</context>
<context>
    <name>XKViewports</name>
    <message>
        <source>A view widget was unable to create an OpenGL render context, most likely due to hardware or graphics driver problems.

Please contact the application vendor and ask for support.</source>
        <translation>Eine Ansicht konnte keinen OpenGL-Zeichenkontext erstellen, wahrscheinlich wegen eines Hardware- oder Grafiktreiberproblems.

Bitte wenden Sie sich an den Hersteller der Anwendung.</translation>
    </message>
</context>
</TS>
