<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>RemoteControl</name>
    <message>
        <source>Only the user&apos;s own programs may send commands.</source>
        <translation>Nur die eigenen Programme des Benutzers dürfen Befehle senden.</translation>
    </message>
    <message>
        <source>The program is not running.</source>
        <translation>Das Programm läuft nicht.</translation>
    </message>
    <message>
        <source>The running program did not take the command: %1</source>
        <translation>Das laufende Programm hat den Befehl nicht angenommen: %1</translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Version 1.1</source>
        <translation>Version 1.1</translation>
    </message>
    <message>
        <source>© The Orvane developers. MIT licence.</source>
        <translation>© Die Orvane-Entwickler. MIT-Lizenz.</translation>
    </message>
    <message>
        <source>Homepage:</source>
        <translation>Webseite:</translation>
    </message>
    <message>
        <source>Feedback:</source>
        <translation>Kontakt:</translation>
    </message>
    <message>
        <source>Emblem</source>
        <translation>Emblem</translation>
    </message>
    <message>
        <source>Shows the emblem on the whole screen</source>
        <translation>Zeigt das Emblem bildschirmfüllend</translation>
    </message>
    <message>
        <source>Opens the homepage</source>
        <translation>Öffnet die Webseite</translation>
    </message>
    <message>
        <source>Writes an e-mail to the developers</source>
        <translation>Schreibt den Entwicklern eine E-Mail</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TColorBox</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purpur</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Money Green</source>
        <translation>Mintgrün</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>Med Gray</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Eigene...</translation>
    </message>
</context>
<context>
    <name>TFileIntake</name>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
</context>
<context>
    <name>TListCommands</name>
    <message>
        <source>The list &quot;%1&quot; has changed. Do you want to save the changes?</source>
        <translation>Die Liste „%1“ wurde geändert. Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>The list was changed since last saving. Do you want to save those changes?</source>
        <translation>Die Liste wurde seit dem letzten Speichern geändert. Möchten Sie diese Änderungen speichern?</translation>
    </message>
    <message>
        <source>Save to new list</source>
        <translation>Als neue Liste speichern</translation>
    </message>
    <message>
        <source>Enter the new list&apos;s name:</source>
        <translation>Geben Sie den Namen der neuen Liste ein:</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>The name must not contain the following characters:<byte value="xd"/>\ / : * ? &quot; &lt; &gt; | &amp;</source>
        <translation>Der Name darf die folgenden Zeichen nicht enthalten:</translation>
    </message>
    <message>
        <source>A list with that name already exists. Do you want to overwrite it?</source>
        <translation>Eine Liste mit diesem Namen gibt es schon. Möchten Sie sie überschreiben?</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Add image files</source>
        <translation>Bilddateien hinzufügen</translation>
    </message>
    <message>
        <source>Playlists (*.lst)</source>
        <translation>Wiedergabelisten (*.lst)</translation>
    </message>
    <message>
        <source>Playlist (*.lst)</source>
        <translation>Wiedergabeliste (*.lst)</translation>
    </message>
    <message>
        <source>Click to show Orvane Wallpaper Changer</source>
        <translation>Klicken, um Orvane Wallpaper Changer anzuzeigen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Show Program</source>
        <translation>Programm anzei&amp;gen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation>&amp;Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation>&amp;Ordner hinzufügen...</translation>
    </message>
    <message>
        <source>Add a folder of pictures</source>
        <translation>Einen Ordner mit Bildern hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Ausgewählte löschen</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>To &amp;file...</source>
        <translation>In &amp;Datei...</translation>
    </message>
    <message>
        <source>Save list to file</source>
        <translation>Liste in einer Datei speichern</translation>
    </message>
    <message>
        <source>&amp;From file...</source>
        <translation>Aus &amp;Datei...</translation>
    </message>
    <message>
        <source>Open list from file</source>
        <translation>Liste aus einer Datei öffnen</translation>
    </message>
    <message>
        <source>To &amp;current list</source>
        <translation>In &amp;aktuelle Liste</translation>
    </message>
    <message>
        <source>Save current list</source>
        <translation>Aktuelle Liste speichern</translation>
    </message>
    <message>
        <source>To &amp;new list...</source>
        <translation>In &amp;neue Liste...</translation>
    </message>
    <message>
        <source>Save new list</source>
        <translation>Als neue Liste speichern</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Nächstes</translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>P&amp;revious</source>
        <translation>&amp;Vorheriges</translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation>&amp;Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>Shuffle the order</source>
        <translation>Reihenfolge mischen</translation>
    </message>
    <message>
        <source>&amp;Different Picture on Each Monitor</source>
        <translation>Jeder &amp;Monitor ein eigenes Bild</translation>
    </message>
    <message>
        <source>Give each monitor a picture of its own</source>
        <translation>Jedem Monitor ein eigenes Bild geben</translation>
    </message>
    <message>
        <source>Start &amp;with the desktop session</source>
        <translation>Mit der &amp;Desktop-Sitzung starten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>&amp;Liste</translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation>&amp;Steuerung</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Reading pictures</source>
        <translation>Bilder werden eingelesen</translation>
    </message>
    <message>
        <source>Pictures read in</source>
        <translation>Eingelesene Bilder</translation>
    </message>
    <message>
        <source>Stop adding pictures (Esc)</source>
        <translation>Hinzufügen der Bilder anhalten (Esc)</translation>
    </message>
    <message>
        <source>Drag files into the list or use the add-dialog in LIST | ADD FILES</source>
        <translation>Ziehen Sie Dateien in die Liste oder nutzen Sie LISTE | DATEIEN HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Currently Wallpaper Changer is enabled. The new interval will be valid after the next change.</source>
        <translation>Wallpaper Changer läuft gerade. Das neue Intervall gilt ab dem nächsten Wechsel.</translation>
    </message>
    <message>
        <source>You actually should see an information text, but I did not find the topic!...</source>
        <translation>Hier sollte eigentlich ein Hilfetext stehen, aber ich habe das Thema nicht gefunden!...</translation>
    </message>
    <message>
        <source>The program&apos;s folder cannot be written: its settings, lists and wallpaper are kept in %1.</source>
        <translation>In den Programmordner kann nicht geschrieben werden: Einstellungen, Listen und Hintergrundbild liegen in %1.</translation>
    </message>
</context>
<context>
    <name>TPictureFile</name>
    <message>
        <source>The picture is too large to open: %1 x %2</source>
        <translation>Das Bild ist zu groß zum Öffnen: %1 x %2</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Die Datei ist leer</translation>
    </message>
    <message>
        <source>The file is too large for a picture</source>
        <translation>Die Datei ist für ein Bild zu groß</translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation>Die Datei hat sich beim Lesen geändert</translation>
    </message>
</context>
<context>
    <name>TPictureLoader</name>
    <message>
        <source>JPEG XL images</source>
        <translation>JPEG-XL-Bilder</translation>
    </message>
    <message>
        <source>HEIF images</source>
        <translation>HEIF-Bilder</translation>
    </message>
    <message>
        <source>AVIF images</source>
        <translation>AVIF-Bilder</translation>
    </message>
    <message>
        <source>SVG drawings</source>
        <translation>SVG-Zeichnungen</translation>
    </message>
    <message>
        <source>TIFF images</source>
        <translation>TIFF-Bilder</translation>
    </message>
    <message>
        <source>WebP images</source>
        <translation>WebP-Bilder</translation>
    </message>
    <message>
        <source>Windows metafiles</source>
        <translation>Windows-Metadateien</translation>
    </message>
    <message>
        <source>Enhanced metafiles</source>
        <translation>Erweiterte Metadateien</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Bitmaps</source>
        <translation>Bitmaps</translation>
    </message>
    <message>
        <source>JPEG images</source>
        <translation>JPEG-Bilder</translation>
    </message>
    <message>
        <source>PNG images</source>
        <translation>PNG-Bilder</translation>
    </message>
    <message>
        <source>GIF images</source>
        <translation>GIF-Bilder</translation>
    </message>
    <message>
        <source>The %1 format is not available in this build</source>
        <translation>Das Format %1 ist in dieser Ausgabe des Programms nicht verfügbar</translation>
    </message>
    <message>
        <source>The file is damaged or is not a valid %1 file</source>
        <translation>Die Datei ist beschädigt oder keine gültige %1-Datei</translation>
    </message>
    <message>
        <source>The file is damaged: its %1 picture could not be decoded</source>
        <translation>Die Datei ist beschädigt: Ihr %1-Bild ließ sich nicht dekodieren</translation>
    </message>
    <message>
        <source>The picture has no valid size</source>
        <translation>Das Bild hat keine gültige Größe</translation>
    </message>
    <message>
        <source>The picture is too large (%1 x %2 pixels)</source>
        <translation>Das Bild ist zu groß (%1 x %2 Pixel)</translation>
    </message>
    <message>
        <source>Unknown picture file extension &quot;%1&quot;</source>
        <translation>Unbekannte Endung einer Bilddatei: „%1“</translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation>Alle Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file is damaged or is not an SVG drawing</source>
        <translation>Die Datei ist beschädigt oder keine SVG-Zeichnung</translation>
    </message>
    <message>
        <source>The metafile draws far outside its frame</source>
        <translation>Die Metadatei zeichnet weit außerhalb ihres Rahmens</translation>
    </message>
    <message>
        <source>The picture could not be decoded: the decoder stopped</source>
        <translation>Das Bild ließ sich nicht dekodieren: Der Decoder brach ab</translation>
    </message>
</context>
<context>
    <name>TPlayback</name>
    <message>
        <source>Wallpaper changer is not allowed to access the directory &quot;%1&quot;. Choose another folder by clicking CONTROL | SETTINGS</source>
        <translation>Wallpaper Changer darf nicht auf den Ordner „%1“ zugreifen. Wählen Sie unter STEUERUNG | EINSTELLUNGEN einen anderen Ordner</translation>
    </message>
</context>
<context>
    <name>TPlaylist</name>
    <message>
        <source>The file name holds a line break, which a list cannot keep: <byte value="xd"/>%1</source>
        <translation>Der Dateiname enthält einen Zeilenumbruch, den eine Liste nicht speichern kann: </translation>
    </message>
    <message>
        <source>Invalid Image: <byte value="xd"/>%1</source>
        <translation>Ungültiges Bild: </translation>
    </message>
</context>
<context>
    <name>TPlaylistDelegate</name>
    <message>
        <source>On the desktop</source>
        <translation>Auf dem Desktop</translation>
    </message>
    <message>
        <source>On monitor %1</source>
        <translation>Auf Monitor %1</translation>
    </message>
</context>
<context>
    <name>TPlaylistModel</name>
    <message>
        <source>in %1, %2 by %3 pixels, %4</source>
        <translation>in %1, %2 mal %3 Pixel, %4</translation>
    </message>
    <message>
        <source>under half a kilobyte</source>
        <translation>unter einem halben Kilobyte</translation>
    </message>
</context>
<context>
    <name>TSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Display settings</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Change interval:</source>
        <translation>Wechselintervall:</translation>
    </message>
    <message>
        <source>0h</source>
        <translation>0 Std.</translation>
    </message>
    <message>
        <source>1&apos;</source>
        <translation>1&apos;</translation>
    </message>
    <message>
        <source>5&apos;</source>
        <translation>5&apos;</translation>
    </message>
    <message>
        <source>30&apos;</source>
        <translation>30&apos;</translation>
    </message>
    <message>
        <source>1h</source>
        <translation>1h</translation>
    </message>
    <message>
        <source>2h</source>
        <translation>2h</translation>
    </message>
    <message>
        <source>3h</source>
        <translation>3h</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 Minuten</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation>3 Stunden</translation>
    </message>
    <message>
        <source>Sets the change interval to %1</source>
        <translation>Setzt das Wechselintervall auf %1</translation>
    </message>
    <message>
        <source>Change interval</source>
        <translation>Wechselintervall</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Stretch proportionally</source>
        <translation>Proportional strecken</translation>
    </message>
    <message>
        <source>Zoom to cover, cropping</source>
        <translation>Füllend zoomen</translation>
    </message>
    <message>
        <source>What background? Why stretch?</source>
        <translation>Hintergrund? Strecken?</translation>
    </message>
    <message>
        <source>Use Active Desktop</source>
        <translation>Active Desktop verwenden</translation>
    </message>
    <message>
        <source>What about it?</source>
        <translation>Was ist das?</translation>
    </message>
    <message>
        <source>Active Desktop check box</source>
        <translation>Kontrollkästchen Active Desktop</translation>
    </message>
    <message>
        <source>Opens the help text</source>
        <translation>Öffnet den Hilfetext</translation>
    </message>
    <message>
        <source>Temporary file</source>
        <translation>Temporäre Datei</translation>
    </message>
    <message>
        <source>Because of the display options and Windows that supports only BMP files as wallpapers the program has to save the image to the temporary file...</source>
        <translation>Wegen der Anzeigeoptionen und weil Windows als Hintergrundbild nur BMP-Dateien kennt, muss das Programm das Bild in eine temporäre Datei speichern...</translation>
    </message>
    <message>
        <source>...in the application directory (recommended)</source>
        <translation>...im Programmordner (empfohlen)</translation>
    </message>
    <message>
        <source>...in the following folder:</source>
        <translation>...im folgenden Ordner:</translation>
    </message>
    <message>
        <source>Folder of the temporary file</source>
        <translation>Ordner der temporären Datei</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>with the following file name:</source>
        <translation>mit folgendem Dateinamen:</translation>
    </message>
    <message>
        <source>File name of the temporary file</source>
        <translation>Dateiname der temporären Datei</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>h</source>
        <comment>hours after a number</comment>
        <translation> Std.</translation>
    </message>
    <message>
        <source>min</source>
        <comment>minutes after a number</comment>
        <translation> Min.</translation>
    </message>
    <message>
        <source>s</source>
        <comment>seconds after a number</comment>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>TWallpaperChanger</name>
    <message>
        <source>The picture is empty.</source>
        <translation>Das Bild ist leer.</translation>
    </message>
    <message>
        <source>The screen has no size to make a wallpaper for.</source>
        <translation>Der Bildschirm hat keine Größe, für die sich ein Hintergrundbild machen ließe.</translation>
    </message>
    <message>
        <source>Not enough memory for the picture bitmap.</source>
        <translation>Nicht genug Speicher für die Bitmap des Bildes.</translation>
    </message>
    <message>
        <source>Not enough memory for the wallpaper bitmap.</source>
        <translation>Nicht genug Speicher für die Bitmap des Hintergrundbildes.</translation>
    </message>
</context>
</TS>
