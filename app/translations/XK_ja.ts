<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>BKQTextBrowser</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Save as HTML...</source>
        <translation>HTML として保存...</translation>
    </message>
    <message>
        <source>Show in Web Browser</source>
        <translation>Web ブラウザーで表示</translation>
    </message>
    <message>
        <source>Save Info Window to a HTML file</source>
        <translation>情報ウィンドウを HTML ファイルに保存</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>HTML として保存</translation>
    </message>
    <message>
        <source>The page could not be written to %1.</source>
        <translation>ページを %1 に書き込めませんでした。</translation>
    </message>
</context>
<context>
    <name>XKErrorMessageBox</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy text to clipboard</source>
        <translation>テキストをクリップボードにコピー</translation>
    </message>
</context>
<context>
    <name>XKStatusBar</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHint</name>
    <message>
        <source>This program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of the rights holder is prohibited and may be prosecuted.</source>
        <translation>このプログラムは著作権法により保護されています。権利者の許可なく全部または一部を複製・配布することは禁止されており、訴追の対象となる場合があります。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTorMel</name>
    <message>
        <source>Quillan Flowsight Viewer</source>
        <translation>Quillan Flowsight ビューア</translation>
    </message>
    <message>
        <source>Version 2024.06</source>
        <translation>バージョン 2024.06</translation>
    </message>
</context>
</TS>
