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
        <translation>Enregistrer la fenêtre d&apos;informations dans un fichier HTML</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Enregistrer en HTML</translation>
    </message>
    <message>
        <source>The page could not be written to %1.</source>
        <translation>Impossible d&apos;écrire la page dans %1.</translation>
    </message>
</context>
<context>
    <name>XKAPIViewWidget</name>
    <message>
        <source>No case assigned.
Drag a case from the Case Panel onto this area,
or use the context menu to assign a case.</source>
        <translation>Aucun cas affecté.
Faites glisser un cas du panneau des cas sur cette zone
ou affectez-le par le menu contextuel.</translation>
    </message>
    <message>
        <source>Unable to create a view context. Most likely due to hardware or graphics driver problems

Please contact the application vendor and ask for support.</source>
        <translation>Impossible de créer le contexte de la vue, probablement à cause d&apos;un problème de matériel ou de pilote graphique.

Veuillez contacter l&apos;éditeur de l&apos;application pour obtenir de l&apos;aide.</translation>
    </message>
    <message>
        <source>Case already assigned to the view.</source>
        <translation>Ce cas est déjà affecté à la vue.</translation>
    </message>
    <message>
        <source>No case assigned to the view, yet. Cannot superimpose.</source>
        <translation>Aucun cas n&apos;est encore affecté à la vue. Superposition impossible.</translation>
    </message>
    <message>
        <source>Case already superimposed on the view.</source>
        <translation>Ce cas est déjà superposé à la vue.</translation>
    </message>
    <message>
        <source>The JRFx case is not valid because it does not define properties.

Please contact the application vendor and ask for support.
</source>
        <translation>Le cas JRFx n&apos;est pas valide, car il ne définit pas de propriétés.

Veuillez contacter l&apos;éditeur de l&apos;application pour obtenir de l&apos;aide.
</translation>
    </message>
    <message>
        <source>The given JRF file is not valid because it does not define properties.

Please contact the application vendor and ask for support.</source>
        <translation>Le fichier JRF indiqué n&apos;est pas valide, car il ne définit pas de propriétés.

Veuillez contacter l&apos;éditeur de l&apos;application pour obtenir de l&apos;aide.</translation>
    </message>
    <message>
        <source>Could not assign case &apos;%1&apos; to view.</source>
        <translation>Impossible d&apos;affecter le cas &apos;%1&apos; à la vue.</translation>
    </message>
    <message>
        <source>Could not assign case (ID %1) to view.</source>
        <translation>Impossible d&apos;affecter le cas (ID %1) à la vue.</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>Sélectionner un nœud</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>Sélectionner une pièce</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>Sélectionner un élément</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Réinitialiser la vue</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>Cadrer le modèle</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>Afficher/Masquer</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Color Legend</source>
        <translation>Légende des couleurs</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>Boîte d&apos;info</translation>
    </message>
    <message>
        <source>Assign Case</source>
        <translation>Affecter un cas</translation>
    </message>
    <message>
        <source>Superimpose Case</source>
        <translation>Superposer un cas</translation>
    </message>
    <message>
        <source>Element: </source>
        <translation>Élément : </translation>
    </message>
    <message>
        <source>Node: </source>
        <translation>Nœud : </translation>
    </message>
    <message>
        <source>For superimposition, hold down
the ALT key while dropping the
case on a view.</source>
        <translation>Pour superposer, maintenez la
touche ALT enfoncée en déposant
le cas sur une vue.</translation>
    </message>
    <message>
        <source>The case &apos;%1&apos; selects no states to show.</source>
        <translation>Le cas &apos;%1&apos; ne sélectionne aucun état à afficher.</translation>
    </message>
</context>
<context>
    <name>XKAboutBox</name>
    <message>
        <source>About</source>
        <translation>À propos de</translation>
    </message>
    <message>
        <source>64-bit</source>
        <translation>64 bits</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 bits</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Load a JRF(x) file to obtain OpenGL information.</source>
        <translation>Chargez un fichier JRF(x) pour obtenir les informations OpenGL.</translation>
    </message>
</context>
<context>
    <name>XKAboutBox_base</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Graphics powered by Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio is a trademark of Norlind AS. All rights reserved.</source>
        <translation>Graphismes réalisés avec Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio est une marque de Norlind AS. Tous droits réservés.</translation>
    </message>
    <message>
        <source>Phone:   </source>
        <translation>Téléphone :   </translation>
    </message>
    <message>
        <source>Fax:   </source>
        <translation>Fax :   </translation>
    </message>
    <message>
        <source>Skype:</source>
        <translation>Skype :</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail :</translation>
    </message>
    <message>
        <source>Internet:   </source>
        <translation>Internet :   </translation>
    </message>
    <message>
        <source>Details...</source>
        <translation>Détails...</translation>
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
        <translation>Impossible d&apos;ouvrir le fichier &apos;%1&apos;
Le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file.</source>
        <translation>&apos;%1&apos; n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Unable to open file &apos;%1&apos;
%2.</source>
        <translation>Impossible d&apos;ouvrir le fichier &apos;%1&apos;
%2.</translation>
    </message>
    <message>
        <source>Unable to determine interface type for file
&apos;%1&apos;

This application supports JRF Vessa and JRFx Vessa files.</source>
        <translation>Impossible de déterminer le type d&apos;interface du fichier
&apos;%1&apos;

Cette application prend en charge les fichiers JRF Vessa et JRFx Vessa.</translation>
    </message>
    <message>
        <source>Reading JRF 1.x file...</source>
        <translation>Lecture du fichier JRF 1.x...</translation>
    </message>
    <message>
        <source>Invalid JRF file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>Format de fichier JRF non valide.

Si le fichier a été exporté depuis Kavrio Ordal, vérifiez que &quot;Format&quot; est réglé sur &quot;Vessa&quot;.

Si le fichier a été exporté depuis une autre application, veuillez contacter l&apos;éditeur de celle-ci.</translation>
    </message>
    <message>
        <source>The JRF file requires a newer version of this program.

See the About Box and contact the software vendor.</source>
        <translation>Le fichier JRF nécessite une version plus récente de ce programme.

Consultez la boîte &quot;À propos&quot; et contactez l&apos;éditeur du logiciel.</translation>
    </message>
    <message>
        <source>General error while opening the JRF file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>Erreur générale à l&apos;ouverture du fichier JRF.

Vérifiez que le fichier n&apos;a pas été endommagé lors de l&apos;export ou du transfert.

Si le problème persiste, contactez l&apos;éditeur du logiciel.</translation>
    </message>
    <message>
        <source>Error reading database information from JRFx file. (DB Idx %1)</source>
        <translation>Erreur de lecture des informations de base de données du fichier JRFx. (Index BD %1)</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any databases. It is either corrupted or simply empty.</source>
        <translation>Le fichier JRFx fourni ne contient aucune base de données. Il est endommagé ou tout simplement vide.</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any cases. It is either corrupted or simply empty.</source>
        <translation>Le fichier JRFx fourni ne contient aucun cas. Il est endommagé ou tout simplement vide.</translation>
    </message>
    <message>
        <source>Error reading case information from JRFx file. (Case Idx %1)</source>
        <translation>Erreur de lecture des informations du cas dans le fichier JRFx. (Index du cas %1)</translation>
    </message>
    <message>
        <source>Error reading case snapshot image. (Case Idx %1)</source>
        <translation>Erreur de lecture de l&apos;image d&apos;aperçu du cas. (Index du cas %1)</translation>
    </message>
    <message>
        <source>%1 files (%2)</source>
        <translation>Fichiers %1 (%2)</translation>
    </message>
    <message>
        <source>Failed to parse JRF Vessa file.</source>
        <translation>Échec de l&apos;analyse du fichier JRF Vessa.</translation>
    </message>
    <message>
        <source>Unknown error while parsing JRF Vessa file.</source>
        <translation>Erreur inconnue lors de l&apos;analyse du fichier JRF Vessa.</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>Pièce %1</translation>
    </message>
    <message>
        <source>Reading JRFx file...</source>
        <translation>Lecture du fichier JRFx...</translation>
    </message>
    <message>
        <source>Unable to open JRFx file.</source>
        <translation>Impossible d&apos;ouvrir le fichier JRFx.</translation>
    </message>
    <message>
        <source>Checking JRFx encryption status...</source>
        <translation>Vérification du chiffrement du fichier JRFx...</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.</source>
        <translation>Le fichier JRFx &apos;%1&apos; est chiffré.</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.

Please enter the password:</source>
        <translation>Le fichier JRFx &apos;%1&apos; est chiffré.

Veuillez saisir le mot de passe :</translation>
    </message>
    <message>
        <source>JRFx password</source>
        <translation>Mot de passe JRFx</translation>
    </message>
    <message>
        <source>Invalid password.

Please enter the correct password:</source>
        <translation>Mot de passe incorrect.

Veuillez saisir le bon mot de passe :</translation>
    </message>
    <message>
        <source>Checking JRFx digital signature...</source>
        <translation>Vérification de la signature numérique du fichier JRFx...</translation>
    </message>
    <message>
        <source>Failed to read digital signature from JRFx file.</source>
        <translation>Impossible de lire la signature numérique du fichier JRFx.</translation>
    </message>
    <message>
        <source>The content of file &apos;%1&apos; has changed since it was exported.</source>
        <translation>Le contenu du fichier &apos;%1&apos; a été modifié depuis son export.</translation>
    </message>
    <message>
        <source>

Do you want to continue loading this file?
</source>
        <translation>

Voulez-vous continuer le chargement de ce fichier ?
</translation>
    </message>
    <message>
        <source>Digital Signature Check</source>
        <translation>Vérification de la signature numérique</translation>
    </message>
    <message>
        <source>Reading JRFx viewport configuration...</source>
        <translation>Lecture de la configuration des fenêtres de vue JRFx...</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Informations sur le fichier</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;%1&apos; ...</source>
        <translation>Ouverture de la base de données JRFx &apos;%1&apos; ...</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;</source>
        <translation>Ouverture de la base de données JRFx &apos;</translation>
    </message>
    <message>
        <source>Invalid JRFx file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>Format de fichier JRFx non valide.

Si le fichier a été exporté depuis Kavrio Ordal, vérifiez que &quot;Format&quot; est réglé sur &quot;Vessa&quot;.

Si le fichier a été exporté depuis une autre application, veuillez contacter l&apos;éditeur de celle-ci.</translation>
    </message>
    <message>
        <source>The JRFx file requires a newer version of this program.

See the About Box for information on how to obtain a new version.</source>
        <translation>Le fichier JRFx nécessite une version plus récente de ce programme.

Consultez la boîte &quot;À propos&quot; pour savoir comment obtenir une nouvelle version.</translation>
    </message>
    <message>
        <source>General error while opening the JRFx file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>Erreur générale à l&apos;ouverture du fichier JRFx.

Vérifiez que le fichier n&apos;a pas été endommagé lors de l&apos;export ou du transfert.

Si le problème persiste, contactez l&apos;éditeur du logiciel.</translation>
    </message>
    <message>
        <source>The description of case %1 could not be read; the case is shown without it.</source>
        <translation>La description du cas %1 n’a pas pu être lue ; le cas est affiché sans elle.</translation>
    </message>
    <message>
        <source>The digital signature of file &apos;%1&apos; could not be checked:
%2</source>
        <translation>La signature numérique du fichier &apos;%1&apos; n&apos;a pas pu être vérifiée :
%2</translation>
    </message>
    <message>
        <source>The JRFx file lists more than %1 databases, more than can be opened at once.</source>
        <translation>Le fichier JRFx répertorie plus de %1 bases de données, plus qu&apos;il n&apos;est possible d&apos;en ouvrir à la fois.</translation>
    </message>
</context>
<context>
    <name>XKCasePanel</name>
    <message>
        <source>Fringes</source>
        <translation>Plages de couleurs</translation>
    </message>
    <message>
        <source>Iso Contour</source>
        <translation>Isolignes</translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation>Vecteurs</translation>
    </message>
    <message>
        <source>Num States</source>
        <translation>Nombre d&apos;états</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>Aucune information disponible.</translation>
    </message>
    <message>
        <source>JRFx Case %1</source>
        <translation>Cas JRFx %1</translation>
    </message>
    <message>
        <source>JRF Case</source>
        <translation>Cas JRF</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>Informations générales</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Export Date</source>
        <translation>Date d&apos;export</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
</context>
<context>
    <name>XKCasePanel_base</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Table of Cases</source>
        <translation>Tableau des cas</translation>
    </message>
    <message>
        <source>Show detailed</source>
        <translation>Afficher les détails</translation>
    </message>
    <message>
        <source>Case Overview</source>
        <translation>Vue d&apos;ensemble du cas</translation>
    </message>
    <message>
        <source>Increase text size</source>
        <translation>Agrandir le texte</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Decrease text size</source>
        <translation>Réduire le texte</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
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
    <name>XKFileTypeAssociation</name>
    <message>
        <source>Could not write the desktop entry %1.</source>
        <translation>Impossible d&apos;écrire l&apos;entrée de bureau %1.</translation>
    </message>
    <message>
        <source>Could not make %1 the default for %2 files.</source>
        <translation>Impossible de définir %1 comme application par défaut des fichiers %2.</translation>
    </message>
    <message>
        <source>Could not write the icon file %1.</source>
        <translation>Impossible d&apos;écrire le fichier d&apos;icône %1.</translation>
    </message>
    <message>
        <source>Could not update the file-type databases: %1</source>
        <translation>Impossible de mettre à jour les bases de types de fichiers : %1</translation>
    </message>
    <message>
        <source>Could not take back the default of %1 files.</source>
        <translation>Impossible d&apos;annuler l&apos;application par défaut des fichiers %1.</translation>
    </message>
    <message>
        <source>The file types could not be associated: out of memory.</source>
        <translation>Impossible d&apos;associer les types de fichiers : mémoire insuffisante.</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog</name>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Image Export</source>
        <translation>Export d&apos;image</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>Voulez-vous remplacer %1 ?
</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>Impossible de rendre les vues dans une image.</translation>
    </message>
    <message>
        <source>An error occurred during image export:

%1</source>
        <translation>Une erreur s&apos;est produite lors de l&apos;export de l&apos;image :

%1</translation>
    </message>
    <message>
        <source>The views are joined with %1 pixels between them: the image is %2 x %3 pixels.</source>
        <translation>Les vues sont assemblées avec %1 pixels entre elles : l&apos;image fait %2 x %3 pixels.</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog_base</name>
    <message>
        <source>Export Image...</source>
        <translation>Exporter l&apos;image...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Conserver les proportions</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Use current</source>
        <translation>Utiliser les actuelles</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>Format d&apos;image</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Vues</translation>
    </message>
    <message>
        <source>Export active view</source>
        <translation>Exporter la vue active</translation>
    </message>
    <message>
        <source>Export all views</source>
        <translation>Exporter toutes les vues</translation>
    </message>
</context>
<context>
    <name>XKMainWindow</name>
    <message>
        <source>Case Panel</source>
        <translation>Panneau des cas</translation>
    </message>
    <message>
        <source>Settings Panel</source>
        <translation>Panneau des paramètres</translation>
    </message>
    <message>
        <source>Selection Panel</source>
        <translation>Panneau de sélection</translation>
    </message>
    <message>
        <source>Results Panel</source>
        <translation>Panneau des résultats</translation>
    </message>
    <message>
        <source>Marlo Panel</source>
        <translation>Panneau Marlo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Could not load file %1</source>
        <translation>Impossible de charger le fichier %1</translation>
    </message>
    <message>
        <source>Could not convert image for copy to clipboard.</source>
        <translation>Impossible de convertir l&apos;image pour la copier dans le presse-papiers.</translation>
    </message>
    <message>
        <source>Could not access clipboard to save image.</source>
        <translation>Impossible d&apos;accéder au presse-papiers pour y placer l&apos;image.</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>Impossible de rendre les vues dans une image.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Ouvrir un fichier...</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>Fermer le fichier courant</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>Exporter l&apos;image...</translation>
    </message>
    <message>
        <source>Export view to image file</source>
        <translation>Exporter la vue dans un fichier image</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>All Views</source>
        <translation>Toutes les vues</translation>
    </message>
    <message>
        <source>Copy all views as image to clipboard</source>
        <translation>Copier toutes les vues en image dans le presse-papiers</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Active View</source>
        <translation>Vue active</translation>
    </message>
    <message>
        <source>Copy active view as image to clipboard</source>
        <translation>Copier la vue active en image dans le presse-papiers</translation>
    </message>
    <message>
        <source>Ctrl+Alt+C</source>
        <translation>Ctrl+Alt+C</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Open preferences dialog</source>
        <translation>Ouvrir la boîte de dialogue des préférences</translation>
    </message>
    <message>
        <source>Show Marlo Report...</source>
        <translation>Afficher le rapport Marlo...</translation>
    </message>
    <message>
        <source>Show Marlo report in external browser</source>
        <translation>Afficher le rapport Marlo dans un navigateur externe</translation>
    </message>
    <message>
        <source>Export Marlo Report...</source>
        <translation>Exporter le rapport Marlo...</translation>
    </message>
    <message>
        <source>Export Marlo report files to directory</source>
        <translation>Exporter les fichiers du rapport Marlo dans un dossier</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Alt+F4</source>
        <translation>Alt+F4</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>Boîte d&apos;info</translation>
    </message>
    <message>
        <source>Toggle info box</source>
        <translation>Afficher/masquer la boîte d&apos;info</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Toggle case name and state info</source>
        <translation>Afficher/masquer le nom du cas et l&apos;état</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>Toggle fringe legend</source>
        <translation>Afficher/masquer la légende des plages de couleurs</translation>
    </message>
    <message>
        <source>Navigation Cube</source>
        <translation>Cube de navigation</translation>
    </message>
    <message>
        <source>Toggle navigation cube</source>
        <translation>Afficher/masquer le cube de navigation</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>Ombre portée</translation>
    </message>
    <message>
        <source>Toggle drop shadow</source>
        <translation>Afficher/masquer l&apos;ombre portée</translation>
    </message>
    <message>
        <source>Set White Background</source>
        <translation>Arrière-plan blanc</translation>
    </message>
    <message>
        <source>Set white background</source>
        <translation>Passer l&apos;arrière-plan en blanc</translation>
    </message>
    <message>
        <source>Show Filled Contours</source>
        <translation>Afficher les contours remplis</translation>
    </message>
    <message>
        <source>Toggle filled contours</source>
        <translation>Activer/désactiver les contours remplis</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Réinitialiser la vue</translation>
    </message>
    <message>
        <source>Reset the view</source>
        <translation>Réinitialiser la vue</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>Cadrer le modèle</translation>
    </message>
    <message>
        <source>Show whole model</source>
        <translation>Afficher le modèle entier</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Rubber Band Zoom</source>
        <translation>Zoom par rectangle</translation>
    </message>
    <message>
        <source>Zoom into specified frame</source>
        <translation>Zoomer sur le rectangle tracé</translation>
    </message>
    <message>
        <source>One Viewport</source>
        <translation>Une fenêtre de vue</translation>
    </message>
    <message>
        <source>Show one viewport only</source>
        <translation>Afficher une seule fenêtre de vue</translation>
    </message>
    <message>
        <source>Two Viewports</source>
        <translation>Deux fenêtres de vue</translation>
    </message>
    <message>
        <source>Show two viewports, one left and one right</source>
        <translation>Afficher deux fenêtres de vue, à gauche et à droite</translation>
    </message>
    <message>
        <source>Show two viewports, one top and one bottom</source>
        <translation>Afficher deux fenêtres de vue, en haut et en bas</translation>
    </message>
    <message>
        <source>Three Viewports</source>
        <translation>Trois fenêtres de vue</translation>
    </message>
    <message>
        <source>Show three viewports, one left and two right</source>
        <translation>Afficher trois fenêtres de vue, une à gauche et deux à droite</translation>
    </message>
    <message>
        <source>Show three viewports, one top and two bottom</source>
        <translation>Afficher trois fenêtres de vue, une en haut et deux en bas</translation>
    </message>
    <message>
        <source>Four Viewports</source>
        <translation>Quatre fenêtres de vue</translation>
    </message>
    <message>
        <source>Show four viewports</source>
        <translation>Afficher quatre fenêtres de vue</translation>
    </message>
    <message>
        <source>Perspective Projection</source>
        <translation>Projection en perspective</translation>
    </message>
    <message>
        <source>Set perspective or orthogonal projection</source>
        <translation>Choisir la projection en perspective ou orthogonale</translation>
    </message>
    <message>
        <source>Move As Outline</source>
        <translation>Déplacer en silhouette</translation>
    </message>
    <message>
        <source>Toggle moving of model as outline</source>
        <translation>Activer/désactiver l&apos;affichage du modèle en silhouette pendant le déplacement</translation>
    </message>
    <message>
        <source>Synchronous Navigation</source>
        <translation>Navigation synchronisée</translation>
    </message>
    <message>
        <source>Synchronize navigation for all viewports</source>
        <translation>Synchroniser la navigation de toutes les fenêtres de vue</translation>
    </message>
    <message>
        <source>Automatic Rotation Point</source>
        <translation>Point de rotation automatique</translation>
    </message>
    <message>
        <source>Toggle automatic setting of rotation point</source>
        <translation>Activer/désactiver le placement automatique du point de rotation</translation>
    </message>
    <message>
        <source>Set Rotation Point</source>
        <translation>Définir le point de rotation</translation>
    </message>
    <message>
        <source>Set rotation point manually</source>
        <translation>Définir le point de rotation manuellement</translation>
    </message>
    <message>
        <source>Zoom Navigation</source>
        <translation>Navigation par zoom</translation>
    </message>
    <message>
        <source>Choose zoom navigation</source>
        <translation>Choisir la navigation par zoom</translation>
    </message>
    <message>
        <source>Walk Navigation</source>
        <translation>Navigation en marche</translation>
    </message>
    <message>
        <source>Choose walk navigation to go inside the model</source>
        <translation>Choisir la navigation en marche pour entrer dans le modèle</translation>
    </message>
    <message>
        <source>Spin Model</source>
        <translation>Rotation continue du modèle</translation>
    </message>
    <message>
        <source>Toggle spin rotation of model</source>
        <translation>Activer/désactiver la rotation continue du modèle</translation>
    </message>
    <message>
        <source>+ X-Axis</source>
        <translation>Axe + X</translation>
    </message>
    <message>
        <source>View from positive X axis</source>
        <translation>Vue depuis l&apos;axe X positif</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>- X-Axis</source>
        <translation>Axe - X</translation>
    </message>
    <message>
        <source>View from negative X axis</source>
        <translation>Vue depuis l&apos;axe X négatif</translation>
    </message>
    <message>
        <source>Shift+X</source>
        <translation>Shift+X</translation>
    </message>
    <message>
        <source>+ Y-Axis</source>
        <translation>Axe + Y</translation>
    </message>
    <message>
        <source>View from positive Y axis</source>
        <translation>Vue depuis l&apos;axe Y positif</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>- Y-Axis</source>
        <translation>Axe - Y</translation>
    </message>
    <message>
        <source>View from negative Y axis</source>
        <translation>Vue depuis l&apos;axe Y négatif</translation>
    </message>
    <message>
        <source>Shift+Y</source>
        <translation>Shift+Y</translation>
    </message>
    <message>
        <source>+ Z-Axis</source>
        <translation>Axe + Z</translation>
    </message>
    <message>
        <source>View from positive Z axis</source>
        <translation>Vue depuis l&apos;axe Z positif</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>- Z-Axis</source>
        <translation>Axe - Z</translation>
    </message>
    <message>
        <source>View from negative Z axis</source>
        <translation>Vue depuis l&apos;axe Z négatif</translation>
    </message>
    <message>
        <source>Shift+Z</source>
        <translation>Shift+Z</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>Sélectionner une pièce</translation>
    </message>
    <message>
        <source>Select a part and show details in the selection panel</source>
        <translation>Sélectionner une pièce et afficher ses détails dans le panneau de sélection</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>Sélectionner un élément</translation>
    </message>
    <message>
        <source>Select an element and show details in the selection panel</source>
        <translation>Sélectionner un élément et afficher ses détails dans le panneau de sélection</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>Sélectionner un nœud</translation>
    </message>
    <message>
        <source>Select a node and show details in the selection panel</source>
        <translation>Sélectionner un nœud et afficher ses détails dans le panneau de sélection</translation>
    </message>
    <message>
        <source>Measure Distance</source>
        <translation>Mesurer une distance</translation>
    </message>
    <message>
        <source>Measure distance between two points on the model</source>
        <translation>Mesurer la distance entre deux points du modèle</translation>
    </message>
    <message>
        <source>Delete Distance Measurement</source>
        <translation>Supprimer la mesure de distance</translation>
    </message>
    <message>
        <source>Delete current distance measurement</source>
        <translation>Supprimer la mesure de distance courante</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Toggle full screen viewing mode (F11)</source>
        <translation>Activer/désactiver le mode plein écran (F11)</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Play Backward</source>
        <translation>Lecture arrière</translation>
    </message>
    <message>
        <source>Play animation backward</source>
        <translation>Lire l&apos;animation à l&apos;envers</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Pas en arrière</translation>
    </message>
    <message>
        <source>Go one animation step backward</source>
        <translation>Reculer d&apos;un pas d&apos;animation</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause animation</source>
        <translation>Mettre l&apos;animation en pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Pas en avant</translation>
    </message>
    <message>
        <source>Go one animation step forward</source>
        <translation>Avancer d&apos;un pas d&apos;animation</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Play animation forward</source>
        <translation>Lire l&apos;animation</translation>
    </message>
    <message>
        <source>Setup multi case animation</source>
        <translation>Configurer l&apos;animation multi-cas</translation>
    </message>
    <message>
        <source>Setup a multi case animation looping over all cases and their individual animations.</source>
        <translation>Configurer une animation multi-cas qui parcourt en boucle tous les cas et leurs animations.</translation>
    </message>
    <message>
        <source>Next Case</source>
        <translation>Cas suivant</translation>
    </message>
    <message>
        <source>Load next case in file into the active view</source>
        <translation>Charger le cas suivant du fichier dans la vue active</translation>
    </message>
    <message>
        <source>Previous Case</source>
        <translation>Cas précédent</translation>
    </message>
    <message>
        <source>Load previous case in file into the active view</source>
        <translation>Charger le cas précédent du fichier dans la vue active</translation>
    </message>
    <message>
        <source>Load a case into the active view</source>
        <translation>Charger un cas dans la vue active</translation>
    </message>
    <message>
        <source>Show the case panel</source>
        <translation>Afficher le panneau des cas</translation>
    </message>
    <message>
        <source>Show the selection panel</source>
        <translation>Afficher le panneau de sélection</translation>
    </message>
    <message>
        <source>Show the panel for part and element set settings</source>
        <translation>Afficher le panneau des paramètres des pièces et des groupes d&apos;éléments</translation>
    </message>
    <message>
        <source>Show the panel for result selection and result settings</source>
        <translation>Afficher le panneau de choix et de réglage des résultats</translation>
    </message>
    <message>
        <source>Show the panel for defining viewpoints in Marlo reports</source>
        <translation>Afficher le panneau de définition des points de vue des rapports Marlo</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Sommaire de l&apos;aide</translation>
    </message>
    <message>
        <source>Show help contents</source>
        <translation>Afficher le sommaire de l&apos;aide</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Show application and vendor information</source>
        <translation>Afficher les informations sur l&apos;application et l&apos;éditeur</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>A&amp;nimation</translation>
    </message>
    <message>
        <source>&amp;Case</source>
        <translation>&amp;Cas</translation>
    </message>
    <message>
        <source>&amp;Panels</source>
        <translation>&amp;Panneaux</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Marlo Report</source>
        <translation>Rapport Marlo</translation>
    </message>
    <message>
        <source>Navigation Mode</source>
        <translation>Mode de navigation</translation>
    </message>
    <message>
        <source>View From</source>
        <translation>Vue depuis</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Viewports</source>
        <translation>Fenêtres de vue</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Cas</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>Panneaux</translation>
    </message>
    <message>
        <source>Setting up multi case animation...</source>
        <translation>Configuration de l&apos;animation multi-cas...</translation>
    </message>
    <message>
        <source>Unable to find Marlo report in file.
Please contact the application vendor if the problem persists.</source>
        <translation>Aucun rapport Marlo trouvé dans le fichier.
Si le problème persiste, veuillez contacter l&apos;éditeur de l&apos;application.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Could not create a temporary directory.</source>
        <translation>Impossible d&apos;afficher le rapport MARLO dans le navigateur.
Impossible de créer un dossier temporaire.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Failed writing files to temporary directory.</source>
        <translation>Impossible d&apos;afficher le rapport MARLO dans le navigateur.
Échec de l&apos;écriture des fichiers dans le dossier temporaire.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Environment variable &apos;marlo_browser&apos; undefined and
the shell failed to execute.</source>
        <translation>Impossible d&apos;afficher le rapport MARLO dans le navigateur.
La variable d&apos;environnement &apos;marlo_browser&apos; n&apos;est pas définie et
l&apos;exécution par le shell a échoué.</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
%1 failed to execute.
Error code: %2</source>
        <translation>Impossible d&apos;afficher le rapport MARLO dans le navigateur.
Échec de l&apos;exécution de %1.
Code d&apos;erreur : %2</translation>
    </message>
    <message>
        <source>Export Marlo report to directory</source>
        <translation>Exporter le rapport Marlo dans un dossier</translation>
    </message>
    <message>
        <source>Could not write the report file %1.
%2</source>
        <translation>Impossible d&apos;écrire le fichier du rapport %1.
%2</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel</name>
    <message>
        <source>Unable to open Marlo viewpoints file
&apos;%1&apos;
for writing.</source>
        <translation>Le fichier des points de vue Marlo
&apos;%1&apos;
ne peut pas être ouvert en écriture.</translation>
    </message>
    <message>
        <source>Error while creating snapshot for viewpoint.</source>
        <translation>Erreur lors de la création de la capture du point de vue.</translation>
    </message>
    <message>
        <source>New viewpoint</source>
        <translation>Nouveau point de vue</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
for Marlo viewpoints not defined.</source>
        <translation>Le dossier KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
des points de vue Marlo n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
for Marlo viewpoints does not exist.</source>
        <translation>Le dossier KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
des points de vue Marlo n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel_base</name>
    <message>
        <source>Marlo viewpoints</source>
        <translation>Points de vue Marlo</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Viewpoints</source>
        <translation>Points de vue</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>Souligné</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog</name>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>JRF(x) file type association.</source>
        <translation>Association des types de fichiers JRF(x).</translation>
    </message>
    <message>
        <source>This program will be associated with .jrf and .jrfx files,
overwriting previous program associations for these file types.

Do you want to continue?</source>
        <translation>Ce programme sera associé aux fichiers .jrf et .jrfx,
en remplaçant les associations existantes de ces types de fichiers.

Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>The file types could not be associated:</source>
        <translation>Impossible d&apos;associer les types de fichiers :</translation>
    </message>
    <message>
        <source>The file types could not be unassociated:</source>
        <translation>Impossible de supprimer l&apos;association des types de fichiers :</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog_base</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Application Settings</source>
        <translation>Paramètres de l&apos;application</translation>
    </message>
    <message>
        <source>JRF(x) files</source>
        <translation>Fichiers JRF(x)</translation>
    </message>
    <message>
        <source>Associate</source>
        <translation>Associer</translation>
    </message>
    <message>
        <source>Unassociate</source>
        <translation>Dissocier</translation>
    </message>
    <message>
        <source>Navigation profile</source>
        <translation>Profil de navigation</translation>
    </message>
    <message>
        <source>Toolbar icon size</source>
        <translation>Taille des icônes des barres d&apos;outils</translation>
    </message>
    <message>
        <source>Default (24x24 pixels)</source>
        <translation>Par défaut (24x24 pixels)</translation>
    </message>
    <message>
        <source>Small (16x16 pixels)</source>
        <translation>Petite (16x16 pixels)</translation>
    </message>
    <message>
        <source>Rendering Settings</source>
        <translation>Paramètres de rendu</translation>
    </message>
    <message>
        <source>Fast single frame drawing</source>
        <translation>Dessin rapide des images isolées</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Use flipbook animation</source>
        <translation>Utiliser l&apos;animation en flipbook</translation>
    </message>
    <message>
        <source>Maximum animation FPS</source>
        <translation>Images par seconde maximales de l&apos;animation</translation>
    </message>
    <message>
        <source>Use software OpenGL</source>
        <translation>Utiliser OpenGL logiciel</translation>
    </message>
    <message>
        <source>Keep data in memory for fast switching between cases. Disable this if you are low on main memory.</source>
        <translation>Conserver les données en mémoire pour passer rapidement d&apos;un cas à l&apos;autre. Désactivez cette option si la mémoire vive est insuffisante.</translation>
    </message>
    <message>
        <source>Keep data in memory</source>
        <translation>Conserver les données en mémoire</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel</name>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Normal reverted</source>
        <translation>Normale inversée</translation>
    </message>
    <message>
        <source>Black to white</source>
        <translation>Noir vers blanc</translation>
    </message>
    <message>
        <source>White to black</source>
        <translation>Blanc vers noir</translation>
    </message>
    <message>
        <source>Blue to red</source>
        <translation>Bleu vers rouge</translation>
    </message>
    <message>
        <source>Red to blue</source>
        <translation>Rouge vers bleu</translation>
    </message>
    <message>
        <source>Blue to green</source>
        <translation>Bleu vers vert</translation>
    </message>
    <message>
        <source>Yellow to red</source>
        <translation>Jaune vers rouge</translation>
    </message>
    <message>
        <source>Metal casting</source>
        <translation>Fonderie</translation>
    </message>
    <message>
        <source>Green to red</source>
        <translation>Vert vers rouge</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>Scalars</source>
        <translation>Scalaires</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel_base</name>
    <message>
        <source>Results Panel</source>
        <translation>Panneau des résultats</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Cas actif</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Define the legend&apos;s value range</source>
        <translation>Définir la plage de valeurs de la légende</translation>
    </message>
    <message>
        <source>Automatic range settings</source>
        <translation>Plage automatique</translation>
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
        <translation>Désactiver l&apos;application automatique facilite le travail sur de gros jeux de données</translation>
    </message>
    <message>
        <source>Auto apply</source>
        <translation>Application automatique</translation>
    </message>
    <message>
        <source>Legend settings</source>
        <translation>Paramètres de la légende</translation>
    </message>
    <message>
        <source>Coloring:</source>
        <translation>Coloration :</translation>
    </message>
    <message>
        <source>Select a color scale</source>
        <translation>Choisir une échelle de couleurs</translation>
    </message>
    <message>
        <source>Use leveled color scale</source>
        <translation>Utiliser une échelle de couleurs par niveaux</translation>
    </message>
    <message>
        <source>Leveled</source>
        <translation>Par niveaux</translation>
    </message>
    <message>
        <source>Define the number of levels in the color scale (1 to 100)</source>
        <translation>Définir le nombre de niveaux de l&apos;échelle de couleurs (1 à 100)</translation>
    </message>
    <message>
        <source> Levels</source>
        <translation> niveaux</translation>
    </message>
    <message>
        <source>Use continuous color scale</source>
        <translation>Utiliser une échelle de couleurs continue</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Use logarithmic scaling of the color legend instead of linear scaling</source>
        <translation>Utiliser une échelle logarithmique au lieu d&apos;une échelle linéaire pour la légende</translation>
    </message>
    <message>
        <source>Logarithmic scaling</source>
        <translation>Échelle logarithmique</translation>
    </message>
    <message>
        <source>Out of range as undefined</source>
        <translation>Hors plage comme non défini</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel</name>
    <message>
        <source>No part selected.</source>
        <translation>Aucune pièce sélectionnée.</translation>
    </message>
    <message>
        <source>No element selected.</source>
        <translation>Aucun élément sélectionné.</translation>
    </message>
    <message>
        <source>No node selected.</source>
        <translation>Aucun nœud sélectionné.</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel_base</name>
    <message>
        <source>Selection Panel</source>
        <translation>Panneau de sélection</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Cas actif</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Pièce</translation>
    </message>
    <message>
        <source>Part information</source>
        <translation>Informations sur la pièce</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Élément</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nœud</translation>
    </message>
    <message>
        <source>Node information</source>
        <translation>Informations sur le nœud</translation>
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
        <translation>Onglets en haut</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel</name>
    <message>
        <source>All parts</source>
        <translation>Toutes les pièces</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>Tous les groupes</translation>
    </message>
    <message>
        <source>Error while updating element set visibility for &apos;%s&apos;.</source>
        <translation>Erreur lors de la mise à jour de la visibilité du groupe d&apos;éléments &apos;%s&apos;.</translation>
    </message>
    <message>
        <source>Error while updating element set visibility.</source>
        <translation>Erreur lors de la mise à jour de la visibilité des groupes d&apos;éléments.</translation>
    </message>
    <message>
        <source>Error while changing element set draw style.</source>
        <translation>Erreur lors du changement du style de rendu des groupes d&apos;éléments.</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel_base</name>
    <message>
        <source>Settings Panel</source>
        <translation>Panneau des paramètres</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>Cas actif</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Pièces</translation>
    </message>
    <message>
        <source>Right click in empty area to clear part selection.</source>
        <translation>Un clic droit dans une zone vide efface la sélection des pièces.</translation>
    </message>
    <message>
        <source>Table of Parts</source>
        <translation>Tableau des pièces</translation>
    </message>
    <message>
        <source>Draw Style</source>
        <translation>Style de rendu</translation>
    </message>
    <message>
        <source>Part visibility</source>
        <translation>Visibilité des pièces</translation>
    </message>
    <message>
        <source>Draw as lines</source>
        <translation>Dessiner en lignes</translation>
    </message>
    <message>
        <source>Draw as filled surface</source>
        <translation>Dessiner en surface pleine</translation>
    </message>
    <message>
        <source>Draw as points</source>
        <translation>Dessiner en points</translation>
    </message>
    <message>
        <source>Show mesh lines on surface</source>
        <translation>Afficher les lignes du maillage sur la surface</translation>
    </message>
    <message>
        <source>Draw as outlines</source>
        <translation>Dessiner en silhouettes</translation>
    </message>
    <message>
        <source>Show outlines on surface</source>
        <translation>Afficher les silhouettes sur la surface</translation>
    </message>
    <message>
        <source>Draw as lines, with hidden lines removed</source>
        <translation>Dessiner en lignes, sans les lignes cachées</translation>
    </message>
    <message>
        <source>Show draw style interface only on demand as a context menu</source>
        <translation>N&apos;afficher les styles de rendu qu&apos;à la demande, dans un menu contextuel</translation>
    </message>
    <message>
        <source>As contex menu</source>
        <translation>En menu contextuel</translation>
    </message>
    <message>
        <source>Choose parts and modify the draw style.</source>
        <translation>Choisissez des pièces et modifiez leur style de rendu.</translation>
    </message>
    <message>
        <source>Element Sets</source>
        <translation>Groupes d&apos;éléments</translation>
    </message>
    <message>
        <source>Modification of element set visibility</source>
        <translation>Modification de la visibilité des groupes d&apos;éléments</translation>
    </message>
    <message>
        <source>Show all element sets</source>
        <translation>Afficher tous les groupes d&apos;éléments</translation>
    </message>
    <message>
        <source>Show visible element sets only</source>
        <translation>N&apos;afficher que les groupes d&apos;éléments visibles</translation>
    </message>
    <message>
        <source>Show visible</source>
        <translation>Afficher les visibles</translation>
    </message>
    <message>
        <source>Show invisible sets only</source>
        <translation>N&apos;afficher que les groupes invisibles</translation>
    </message>
    <message>
        <source>Show invisible</source>
        <translation>Afficher les invisibles</translation>
    </message>
    <message>
        <source>Use checkboxes or context menu to modify the visibility of element sets.</source>
        <translation>Modifiez la visibilité des groupes d&apos;éléments avec les cases à cocher ou le menu contextuel.</translation>
    </message>
    <message>
        <source>Table of Element Sets</source>
        <translation>Tableau des groupes d&apos;éléments</translation>
    </message>
    <message>
        <source>Choose element sets and modify the visibility.</source>
        <translation>Choisissez des groupes d&apos;éléments et modifiez leur visibilité.</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Displacement scaling factor</source>
        <translation>Facteur d&apos;échelle des déplacements</translation>
    </message>
    <message>
        <source>Tabs on top</source>
        <translation>Onglets en haut</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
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
    <name>XKSystemDetailsDialog</name>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enabled (ICD)</source>
        <translation>Activé (ICD)</translation>
    </message>
    <message>
        <source>Partially (MCD)</source>
        <translation>Partiel (MCD)</translation>
    </message>
    <message>
        <source>OS Version: N/A</source>
        <translation>Version du système : N/D</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier N/A</source>
        <translation>Identifiant du fabricant du processeur N/D</translation>
    </message>
    <message>
        <source>CPU Name: N/A</source>
        <translation>Nom du processeur : N/D</translation>
    </message>
    <message>
        <source>CPU Identifier: N/A</source>
        <translation>Identifiant du processeur : N/D</translation>
    </message>
    <message>
        <source>Physical Memory: N/A</source>
        <translation>Mémoire physique : N/D</translation>
    </message>
    <message>
        <source>Main Software Version: N/A</source>
        <translation>Version du logiciel principal : N/D</translation>
    </message>
    <message>
        <source>Kavrio API Version: N/A</source>
        <translation>Version de l&apos;API Kavrio : N/D</translation>
    </message>
    <message>
        <source>Qt Version: N/A</source>
        <translation>Version de Qt : N/D</translation>
    </message>
    <message>
        <source>libzip Version: N/A</source>
        <translation>Version de libzip : N/D</translation>
    </message>
    <message>
        <source>TinyXML Version: N/A</source>
        <translation>Version de TinyXML : N/D</translation>
    </message>
    <message>
        <source>Custom Version Info: N/A</source>
        <translation>Informations de version personnalisées : N/D</translation>
    </message>
    <message>
        <source>Vendor: N/A</source>
        <translation>Fabricant : N/D</translation>
    </message>
    <message>
        <source>Renderer: N/A</source>
        <translation>Moteur de rendu : N/D</translation>
    </message>
    <message>
        <source>GL Version: N/A</source>
        <translation>Version de GL : N/D</translation>
    </message>
    <message>
        <source>GLU Version: N/A</source>
        <translation>Version de GLU : N/D</translation>
    </message>
    <message>
        <source>Acceleration: N/A</source>
        <translation>Accélération : N/D</translation>
    </message>
    <message>
        <source>Double Buffering: N/A</source>
        <translation>Double tampon : N/D</translation>
    </message>
    <message>
        <source>Stereo View: N/A</source>
        <translation>Vue stéréo : N/D</translation>
    </message>
    <message>
        <source>Color Depth: N/A</source>
        <translation>Profondeur de couleur : N/D</translation>
    </message>
    <message>
        <source>Depth Buffer Size: N/A</source>
        <translation>Taille du tampon de profondeur : N/D</translation>
    </message>
    <message>
        <source>Stencil Buffer Size: N/A</source>
        <translation>Taille du tampon stencil : N/D</translation>
    </message>
    <message>
        <source>Color Buffer (RGBA): N/A</source>
        <translation>Tampon de couleur (RGBA) : N/D</translation>
    </message>
    <message>
        <source>Accumulation Buffer (RGBA): N/A</source>
        <translation>Tampon d&apos;accumulation (RGBA) : N/D</translation>
    </message>
    <message>
        <source>Offscreen Rendering: N/A</source>
        <translation>Rendu hors écran : N/D</translation>
    </message>
    <message>
        <source>Auxiliary Buffers: N/A</source>
        <translation>Tampons auxiliaires : N/D</translation>
    </message>
    <message>
        <source>No Available Extensions</source>
        <translation>Aucune extension disponible</translation>
    </message>
    <message>
        <source>Could not access clipboard.</source>
        <translation>Impossible d&apos;accéder au presse-papiers.</translation>
    </message>
    <message>
        <source>Save Information to File</source>
        <translation>Enregistrer les informations dans un fichier</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>Voulez-vous remplacer %1 ?
</translation>
    </message>
    <message>
        <source>The report could not be saved to %1.</source>
        <translation>Impossible d&apos;enregistrer le rapport dans %1.</translation>
    </message>
</context>
<context>
    <name>XKSystemDetailsDialog_base</name>
    <message>
        <source>System Details</source>
        <translation>Détails du système</translation>
    </message>
    <message>
        <source>Use the check box to show or hide system details.</source>
        <translation>La case à cocher affiche ou masque les détails du système.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>OS version:</source>
        <translation>Version du système :</translation>
    </message>
    <message>
        <source>OS Version</source>
        <translation>Version du système</translation>
    </message>
    <message>
        <source>CPU vendor identifier:</source>
        <translation>Identifiant du fabricant du processeur :</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier</source>
        <translation>Identifiant du fabricant du processeur</translation>
    </message>
    <message>
        <source>CPU name:</source>
        <translation>Nom du processeur :</translation>
    </message>
    <message>
        <source>CPU Name</source>
        <translation>Nom du processeur</translation>
    </message>
    <message>
        <source>CPU identifier:</source>
        <translation>Identifiant du processeur :</translation>
    </message>
    <message>
        <source>CPU Identifier</source>
        <translation>Identifiant du processeur</translation>
    </message>
    <message>
        <source>Physical memory:</source>
        <translation>Mémoire physique :</translation>
    </message>
    <message>
        <source>? MB</source>
        <translation>? Mo</translation>
    </message>
    <message>
        <source>Use the check box to show or hide software details.</source>
        <translation>La case à cocher affiche ou masque les détails des logiciels.</translation>
    </message>
    <message>
        <source>Software Modules</source>
        <translation>Modules logiciels</translation>
    </message>
    <message>
        <source>Main software version:</source>
        <translation>Version du logiciel principal :</translation>
    </message>
    <message>
        <source>Main Software Version</source>
        <translation>Version du logiciel principal</translation>
    </message>
    <message>
        <source>Kavrio API version:</source>
        <translation>Version de l&apos;API Kavrio :</translation>
    </message>
    <message>
        <source>Kavrio API Version</source>
        <translation>Version de l&apos;API Kavrio</translation>
    </message>
    <message>
        <source>Qt version:</source>
        <translation>Version de Qt :</translation>
    </message>
    <message>
        <source>Qt Version</source>
        <translation>Version de Qt</translation>
    </message>
    <message>
        <source>libzip version:</source>
        <translation>Version de libzip :</translation>
    </message>
    <message>
        <source>libzip Version</source>
        <translation>Version de libzip</translation>
    </message>
    <message>
        <source>TinyXML version:</source>
        <translation>Version de TinyXML :</translation>
    </message>
    <message>
        <source>TinyXML Version</source>
        <translation>Version de TinyXML</translation>
    </message>
    <message>
        <source>Use the check box to show or hide OpenGL driver details.</source>
        <translation>La case à cocher affiche ou masque les détails du pilote OpenGL.</translation>
    </message>
    <message>
        <source>OpenGL Driver</source>
        <translation>Pilote OpenGL</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>Fabricant :</translation>
    </message>
    <message>
        <source>Vendor Text</source>
        <translation>Fabricant</translation>
    </message>
    <message>
        <source>Renderer:</source>
        <translation>Moteur de rendu :</translation>
    </message>
    <message>
        <source>Renderer Text</source>
        <translation>Moteur de rendu</translation>
    </message>
    <message>
        <source>GL version:</source>
        <translation>Version de GL :</translation>
    </message>
    <message>
        <source>GL Version Text</source>
        <translation>Version de GL</translation>
    </message>
    <message>
        <source>GLU version:</source>
        <translation>Version de GLU :</translation>
    </message>
    <message>
        <source>GLU Version Text</source>
        <translation>Version de GLU</translation>
    </message>
    <message>
        <source>OpenGL Display Mode for Active View</source>
        <translation>Mode d&apos;affichage OpenGL de la vue active</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>Accélération :</translation>
    </message>
    <message>
        <source>Acceleration Text</source>
        <translation>Accélération</translation>
    </message>
    <message>
        <source>Double buffering:</source>
        <translation>Double tampon :</translation>
    </message>
    <message>
        <source>Double Buffering Text</source>
        <translation>Double tampon</translation>
    </message>
    <message>
        <source>Stereo view:</source>
        <translation>Vue stéréo :</translation>
    </message>
    <message>
        <source>Stereo View Text</source>
        <translation>Vue stéréo</translation>
    </message>
    <message>
        <source>Color depth:</source>
        <translation>Profondeur de couleur :</translation>
    </message>
    <message>
        <source>Color Depth Text</source>
        <translation>Profondeur de couleur</translation>
    </message>
    <message>
        <source>Depth buffer size:</source>
        <translation>Taille du tampon de profondeur :</translation>
    </message>
    <message>
        <source>Depth Buffer Size Text</source>
        <translation>Taille du tampon de profondeur</translation>
    </message>
    <message>
        <source>Stencil buffer size:</source>
        <translation>Taille du tampon stencil :</translation>
    </message>
    <message>
        <source>Stencil Buffer Size Text</source>
        <translation>Taille du tampon stencil</translation>
    </message>
    <message>
        <source>Color buffer:</source>
        <translation>Tampon de couleur :</translation>
    </message>
    <message>
        <source>RGBA Text</source>
        <translation>RGBA</translation>
    </message>
    <message>
        <source>Accumulation buffer:</source>
        <translation>Tampon d&apos;accumulation :</translation>
    </message>
    <message>
        <source>Accum RGBA Text</source>
        <translation>Accumulation RGBA</translation>
    </message>
    <message>
        <source>Offscreen rendering:</source>
        <translation>Rendu hors écran :</translation>
    </message>
    <message>
        <source>Offscreen Rendering</source>
        <translation>Rendu hors écran</translation>
    </message>
    <message>
        <source>Auxiliary buffers:</source>
        <translation>Tampons auxiliaires :</translation>
    </message>
    <message>
        <source>Aux Buffers</source>
        <translation>Tampons auxiliaires</translation>
    </message>
    <message>
        <source>Available GL/GLU Extensions</source>
        <translation>Extensions GL/GLU disponibles</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Copy To Clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>Enregistrer dans un fichier</translation>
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
        <translation>Vue %1</translation>
    </message>
    <message>
        <source>Assign Case to Active View</source>
        <translation>Affecter le cas à la vue active</translation>
    </message>
    <message>
        <source>Assign Case to View</source>
        <translation>Affecter le cas à la vue</translation>
    </message>
    <message>
        <source>Superimpose Case on Active View</source>
        <translation>Superposer le cas à la vue active</translation>
    </message>
    <message>
        <source>Superimpose Case to View</source>
        <translation>Superposer le cas à la vue</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHint</name>
    <message>
        <source>This program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of the rights holder is prohibited and may be prosecuted.</source>
        <translation>Ce programme est protégé par le droit d&apos;auteur. Toute copie ou diffusion, totale ou partielle, sans l&apos;autorisation du titulaire des droits est interdite et peut faire l&apos;objet de poursuites.</translation>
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
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Numéro de fax</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Compte de messagerie</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintBrondex</name>
    <message>
        <source>Copyright (c) Brondex. All rights reserved.</source>
        <translation>Copyright (c) Brondex. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintHVQ</name>
    <message>
        <source>Pavon Mirgol Viewer is an add-on to the Mirgol product of HVQS.</source>
        <translation>Pavon Mirgol Viewer est un complément du produit Mirgol de HVQS.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintKivu</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS. All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintNorlind</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS.
All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS.
Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintOlvan</name>
    <message>
        <source>Rights notice</source>
        <translation>Mention légale</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Numéro de fax</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Compte de messagerie</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTalvo</name>
    <message>
        <source>Copyright (c) Talvo. All rights reserved.</source>
        <translation>Copyright (c) Talvo. Tous droits réservés.</translation>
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
        <translation>Copyright (c) TorMel Corporation. Tous droits réservés.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintUlmar</name>
    <message>
        <source>Rights notice</source>
        <translation>Mention légale</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>Numéro de fax</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>Compte de messagerie</translation>
    </message>
</context>
<context>
    <name>XKViewCase</name>
    <message>
        <source>Coord.</source>
        <translation>Coord.</translation>
    </message>
    <message>
        <source>Scalar</source>
        <translation>Scalaire</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>Vecteur</translation>
    </message>
    <message>
        <source>Unknown feature part.</source>
        <translation>Objet de scène inconnu.</translation>
    </message>
    <message>
        <source>Source Part</source>
        <translation>Pièce source</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Frame&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucune image&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>Pièce</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Iso surface</source>
        <translation>Isosurface</translation>
    </message>
    <message>
        <source>Iso Scalar</source>
        <translation>Scalaire de l&apos;isosurface</translation>
    </message>
    <message>
        <source>Iso Value</source>
        <translation>Isovaleur</translation>
    </message>
    <message>
        <source>Cut plane</source>
        <translation>Plan de coupe</translation>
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
        <translation>Surface de coupe</translation>
    </message>
    <message>
        <source>computed on grid</source>
        <translation>calculé sur grille</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>Isolignes</translation>
    </message>
    <message>
        <source>Referenced Results</source>
        <translation>Résultats référencés</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Source Element</source>
        <translation>Élément source</translation>
    </message>
    <message>
        <source>Point on </source>
        <translation>Point sur </translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>Coordonnée</translation>
    </message>
    <message>
        <source>Polygon on </source>
        <translation>Polygone sur </translation>
    </message>
    <message>
        <source>Polygon Nodes</source>
        <translation>Nœuds du polygone</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Non défini</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Afficher les détails</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>Masquer les détails</translation>
    </message>
    <message>
        <source>of</source>
        <translation>sur</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nœud</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Élément</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>Aucune information disponible.</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part ID&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucun ID de pièce&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucune pièce&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucune pièce EF&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Model&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucun modèle EF&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Multiple</translation>
    </message>
    <message>
        <source>Part Description</source>
        <translation>Description de la pièce</translation>
    </message>
    <message>
        <source>Num Elements</source>
        <translation>Nombre d&apos;éléments</translation>
    </message>
    <message>
        <source>Num Nodes</source>
        <translation>Nombre de nœuds</translation>
    </message>
    <message>
        <source>Element Type</source>
        <translation>Type d&apos;élément</translation>
    </message>
    <message>
        <source>Num Polygons</source>
        <translation>Nombre de polygones</translation>
    </message>
    <message>
        <source>Num Connects</source>
        <translation>Nombre de connexions</translation>
    </message>
    <message>
        <source>Num Element Nodes</source>
        <translation>Nombre de nœuds d&apos;éléments</translation>
    </message>
    <message>
        <source>Part Index</source>
        <translation>Index de la pièce</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>No nodal result</source>
        <translation>Aucun résultat nodal</translation>
    </message>
    <message>
        <source>Connectivity for Node</source>
        <translation>Connectivité du nœud</translation>
    </message>
    <message>
        <source>Local Index</source>
        <translation>Index local</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Elements&lt;/p&gt;</source>
        <translation>&lt;p&gt;Aucun élément EF&lt;/p&gt;</translation>
    </message>
    <message>
        <source>node</source>
        <translation>nœud</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>nœuds</translation>
    </message>
    <message>
        <source>face</source>
        <translation>face</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>faces</translation>
    </message>
    <message>
        <source>Surfaces</source>
        <translation>Faces</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>Neighbour Element</source>
        <translation>Élément voisin</translation>
    </message>
    <message>
        <source>surface</source>
        <translation>face</translation>
    </message>
    <message>
        <source>Element Nodes</source>
        <translation>Nœuds de l&apos;élément</translation>
    </message>
    <message>
        <source>Node ID</source>
        <translation>ID du nœud</translation>
    </message>
</context>
<context>
    <name>XKViewManager</name>
    <message>
        <source>Failed to setup animation on view %1.
</source>
        <translation>Impossible de configurer l&apos;animation de la vue %1.
</translation>
    </message>
</context>
<context>
    <name>XKViewports</name>
    <message>
        <source>A view widget was unable to create an OpenGL render context, most likely due to hardware or graphics driver problems.

Please contact the application vendor and ask for support.</source>
        <translation>Une vue n&apos;a pas pu créer de contexte de rendu OpenGL, probablement à cause d&apos;un problème de matériel ou de pilote graphique.

Veuillez contacter l&apos;éditeur de l&apos;application pour obtenir de l&apos;aide.</translation>
    </message>
</context>
</TS>
