<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BKQTextBrowser</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Save as HTML...</source>
        <translation>Enregistrer en HTML...</translation>
    </message>
    <message>
        <source>Show in Web Browser</source>
        <translation>Afficher dans le navigateur</translation>
    </message>
    <message>
        <source>Save Info Window to a HTML file</source>
        <translation>Enregistrer la fenêtre d'informations dans un fichier HTML</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Enregistrer en HTML</translation>
    </message>
    <message>
        <source>The page could not be written to %1.</source>
        <translation>Impossible d'écrire la page dans %1.</translation>
    </message>
</context>
<context>
    <name>XKErrorMessageBox</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy text to clipboard</source>
        <translation>Copier le texte dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>XKStatusBar</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHint</name>
    <message>
        <source>This program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of the rights holder is prohibited and may be prosecuted.</source>
        <translation>Ce programme est protégé par le droit d'auteur. Toute copie ou diffusion, totale ou partielle, sans l'autorisation du titulaire des droits est interdite et peut faire l'objet de poursuites.</translation>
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
