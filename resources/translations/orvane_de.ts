<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoteControl</name>
    <message>
        <source>Only the user&apos;s own programs may send commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The running program did not take the command: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 1.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© The Orvane developers. MIT licence.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emblem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the emblem on the whole screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes an e-mail to the developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TColorBox</name>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Olive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Money Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Med Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFileIntake</name>
    <message>
        <source>Add folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TListCommands</name>
    <message>
        <source>The list &quot;%1&quot; has changed. Do you want to save the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list was changed since last saving. Do you want to save those changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to new list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the new list&apos;s name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name must not contain the following characters:<byte value="xd"/>\ / : * ? &quot; &lt; &gt; | &amp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A list with that name already exists. Do you want to overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Add image files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlists (*.lst)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist (*.lst)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to show Orvane Wallpaper Changer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder of pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To &amp;file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save list to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;From file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open list from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To &amp;current list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save current list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To &amp;new list...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save new list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;revious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shuffle the order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Different Picture on Each Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give each monitor a picture of its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start &amp;with the desktop session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures read in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop adding pictures (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag files into the list or use the add-dialog in LIST | ADD FILES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently Wallpaper Changer is enabled. The new interval will be valid after the next change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You actually should see an information text, but I did not find the topic!...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPictureFile</name>
    <message>
        <source>The picture is too large to open: %1 x %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is too large for a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file changed while it was read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPictureLoader</name>
    <message>
        <source>JPEG XL images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVIF images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG drawings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebP images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows metafiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enhanced metafiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIF images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 format is not available in this build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged or is not a valid %1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged: its %1 picture could not be decoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture has no valid size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is too large (%1 x %2 pixels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown picture file extension &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All pictures (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged or is not an SVG drawing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlayback</name>
    <message>
        <source>Wallpaper changer is not allowed to access the directory &quot;%1&quot;. Choose another folder by clicking CONTROL | SETTINGS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlaylist</name>
    <message>
        <source>The file name holds a line break, which a list cannot keep: <byte value="xd"/>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Image: <byte value="xd"/>%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlaylistDelegate</name>
    <message>
        <source>On the desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On monitor %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPlaylistModel</name>
    <message>
        <source>in %1, %2 by %3 pixels, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>under half a kilobyte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change interval:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sets the change interval to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stretch proportionally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom to cover, cropping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What background? Why stretch?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Active Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What about it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active Desktop check box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the help text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Because of the display options and Windows that supports only BMP files as wallpapers the program has to save the image to the temporary file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...in the application directory (recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...in the following folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder of the temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>with the following file name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name of the temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <comment>hours after a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <comment>minutes after a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <comment>seconds after a number</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWallpaperChanger</name>
    <message>
        <source>The picture is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen has no size to make a wallpaper for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory for the picture bitmap.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory for the wallpaper bitmap.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
