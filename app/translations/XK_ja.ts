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
    <name>XKAPIViewWidget</name>
    <message>
        <source>No case assigned.
Drag a case from the Case Panel onto this area,
or use the context menu to assign a case.</source>
        <translation>ケースが割り当てられていません。
ケースパネルからここへケースをドラッグするか、
コンテキストメニューで割り当ててください。</translation>
    </message>
    <message>
        <source>Unable to create a view context. Most likely due to hardware or graphics driver problems

Please contact the application vendor and ask for support.</source>
        <translation>ビューのコンテキストを作成できません。ハードウェアまたはグラフィックドライバーの問題と思われます。

アプリケーションの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>Case already assigned to the view.</source>
        <translation>このケースはすでにビューに割り当てられています。</translation>
    </message>
    <message>
        <source>No case assigned to the view, yet. Cannot superimpose.</source>
        <translation>ビューにまだケースが割り当てられていないため、重ね合わせできません。</translation>
    </message>
    <message>
        <source>Case already superimposed on the view.</source>
        <translation>このケースはすでにビューに重ね合わされています。</translation>
    </message>
    <message>
        <source>The JRFx case is not valid because it does not define properties.

Please contact the application vendor and ask for support.
</source>
        <translation>JRFx ケースにプロパティが定義されていないため無効です。

アプリケーションの提供元にお問い合わせください。
</translation>
    </message>
    <message>
        <source>The given JRF file is not valid because it does not define properties.

Please contact the application vendor and ask for support.</source>
        <translation>指定された JRF ファイルにプロパティが定義されていないため無効です。

アプリケーションの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>Could not assign case &apos;%1&apos; to view.</source>
        <translation>ケース &apos;%1&apos; をビューに割り当てられませんでした。</translation>
    </message>
    <message>
        <source>Could not assign case (ID %1) to view.</source>
        <translation>ケース (ID %1) をビューに割り当てられませんでした。</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>節点を選択</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>パーツを選択</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>要素を選択</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>ビューをリセット</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>モデル全体表示</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>表示/非表示</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Color Legend</source>
        <translation>カラー凡例</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>情報ボックス</translation>
    </message>
    <message>
        <source>Assign Case</source>
        <translation>ケースを割り当て</translation>
    </message>
    <message>
        <source>Superimpose Case</source>
        <translation>ケースを重ね合わせ</translation>
    </message>
    <message>
        <source>Element: </source>
        <translation>要素: </translation>
    </message>
    <message>
        <source>Node: </source>
        <translation>節点: </translation>
    </message>
    <message>
        <source>For superimposition, hold down
the ALT key while dropping the
case on a view.</source>
        <translation>重ね合わせるには、ALT キーを
押したままケースをビューに
ドロップしてください。</translation>
    </message>
    <message>
        <source>The case &apos;%1&apos; selects no states to show.</source>
        <translation>ケース &apos;%1&apos; は表示するステートを選択していません。</translation>
    </message>
</context>
<context>
    <name>XKAboutBox</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>64-bit</source>
        <translation>64 ビット</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 ビット</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Load a JRF(x) file to obtain OpenGL information.</source>
        <translation>OpenGL の情報を得るには JRF(x) ファイルを読み込んでください。</translation>
    </message>
</context>
<context>
    <name>XKAboutBox_base</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Graphics powered by Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio is a trademark of Norlind AS. All rights reserved.</source>
        <translation>グラフィックス: Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio は Norlind AS の商標です。All rights reserved.</translation>
    </message>
    <message>
        <source>Phone:   </source>
        <translation>電話:   </translation>
    </message>
    <message>
        <source>Fax:   </source>
        <translation>FAX:   </translation>
    </message>
    <message>
        <source>Skype:</source>
        <translation>Skype:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>メール:</translation>
    </message>
    <message>
        <source>Internet:   </source>
        <translation>インターネット:   </translation>
    </message>
    <message>
        <source>Details...</source>
        <translation>詳細...</translation>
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
        <translation>ファイル &apos;%1&apos; を開けません。
ファイルが存在しません。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file.</source>
        <translation>&apos;%1&apos; は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Unable to open file &apos;%1&apos;
%2.</source>
        <translation>ファイル &apos;%1&apos; を開けません。
%2。</translation>
    </message>
    <message>
        <source>Unable to determine interface type for file
&apos;%1&apos;

This application supports JRF Vessa and JRFx Vessa files.</source>
        <translation>次のファイルのインターフェイス形式を判別できません:
&apos;%1&apos;

このアプリケーションは JRF Vessa および JRFx Vessa ファイルに対応しています。</translation>
    </message>
    <message>
        <source>Reading JRF 1.x file...</source>
        <translation>JRF 1.x ファイルを読み込んでいます...</translation>
    </message>
    <message>
        <source>Invalid JRF file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>JRF ファイルの形式が無効です。

Kavrio Ordal からエクスポートしたファイルの場合は、&quot;Format&quot; が &quot;Vessa&quot; に設定されていることを確認してください。

他のアプリケーションからエクスポートしたファイルの場合は、そのアプリケーションの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>The JRF file requires a newer version of this program.

See the About Box and contact the software vendor.</source>
        <translation>この JRF ファイルには、このプログラムの新しいバージョンが必要です。

バージョン情報を確認し、ソフトウェアの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>General error while opening the JRF file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>JRF ファイルを開く際に一般エラーが発生しました。

エクスポートまたは転送中にファイルが破損していないか確認してください。

問題が解決しない場合は、ソフトウェアの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>Error reading database information from JRFx file. (DB Idx %1)</source>
        <translation>JRFx ファイルからデータベース情報を読み込む際にエラーが発生しました。(DB インデックス %1)</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any databases. It is either corrupted or simply empty.</source>
        <translation>指定された JRFx ファイルにはデータベースが含まれていません。破損しているか、空のファイルです。</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any cases. It is either corrupted or simply empty.</source>
        <translation>指定された JRFx ファイルにはケースが含まれていません。破損しているか、空のファイルです。</translation>
    </message>
    <message>
        <source>Error reading case information from JRFx file. (Case Idx %1)</source>
        <translation>JRFx ファイルからケース情報を読み込む際にエラーが発生しました。(ケースインデックス %1)</translation>
    </message>
    <message>
        <source>Error reading case snapshot image. (Case Idx %1)</source>
        <translation>ケースのスナップショット画像を読み込む際にエラーが発生しました。(ケースインデックス %1)</translation>
    </message>
    <message>
        <source>%1 files (%2)</source>
        <translation>%1 ファイル (%2)</translation>
    </message>
    <message>
        <source>Failed to parse JRF Vessa file.</source>
        <translation>JRF Vessa ファイルの解析に失敗しました。</translation>
    </message>
    <message>
        <source>Unknown error while parsing JRF Vessa file.</source>
        <translation>JRF Vessa ファイルの解析中に不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>パーツ %1</translation>
    </message>
    <message>
        <source>Reading JRFx file...</source>
        <translation>JRFx ファイルを読み込んでいます...</translation>
    </message>
    <message>
        <source>Unable to open JRFx file.</source>
        <translation>JRFx ファイルを開けません。</translation>
    </message>
    <message>
        <source>Checking JRFx encryption status...</source>
        <translation>JRFx の暗号化状態を確認しています...</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.</source>
        <translation>JRFx ファイル &apos;%1&apos; は暗号化されています。</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.

Please enter the password:</source>
        <translation>JRFx ファイル &apos;%1&apos; は暗号化されています。

パスワードを入力してください:</translation>
    </message>
    <message>
        <source>JRFx password</source>
        <translation>JRFx パスワード</translation>
    </message>
    <message>
        <source>Invalid password.

Please enter the correct password:</source>
        <translation>パスワードが正しくありません。

正しいパスワードを入力してください:</translation>
    </message>
    <message>
        <source>Checking JRFx digital signature...</source>
        <translation>JRFx のデジタル署名を確認しています...</translation>
    </message>
    <message>
        <source>Failed to read digital signature from JRFx file.</source>
        <translation>JRFx ファイルからデジタル署名を読み込めませんでした。</translation>
    </message>
    <message>
        <source>The content of file &apos;%1&apos; has changed since it was exported.</source>
        <translation>ファイル &apos;%1&apos; の内容はエクスポート後に変更されています。</translation>
    </message>
    <message>
        <source>

Do you want to continue loading this file?
</source>
        <translation>

このファイルの読み込みを続行しますか?
</translation>
    </message>
    <message>
        <source>Digital Signature Check</source>
        <translation>デジタル署名の確認</translation>
    </message>
    <message>
        <source>Reading JRFx viewport configuration...</source>
        <translation>JRFx のビューポート構成を読み込んでいます...</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>ファイル情報</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;%1&apos; ...</source>
        <translation>JRFx データベース &apos;%1&apos; を開いています ...</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;</source>
        <translation>JRFx データベースを開いています: &apos;</translation>
    </message>
    <message>
        <source>Invalid JRFx file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>JRFx ファイルの形式が無効です。

Kavrio Ordal からエクスポートしたファイルの場合は、&quot;Format&quot; が &quot;Vessa&quot; に設定されていることを確認してください。

他のアプリケーションからエクスポートしたファイルの場合は、そのアプリケーションの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>The JRFx file requires a newer version of this program.

See the About Box for information on how to obtain a new version.</source>
        <translation>この JRFx ファイルには、このプログラムの新しいバージョンが必要です。

新しいバージョンの入手方法はバージョン情報をご覧ください。</translation>
    </message>
    <message>
        <source>General error while opening the JRFx file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>JRFx ファイルを開く際に一般エラーが発生しました。

エクスポートまたは転送中にファイルが破損していないか確認してください。

問題が解決しない場合は、ソフトウェアの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>The description of case %1 could not be read; the case is shown without it.</source>
        <translation>ケース %1 の説明を読み込めませんでした。説明なしでケースを表示します。</translation>
    </message>
    <message>
        <source>The digital signature of file &apos;%1&apos; could not be checked:
%2</source>
        <translation>ファイル &apos;%1&apos; のデジタル署名を確認できませんでした:
%2</translation>
    </message>
    <message>
        <source>The JRFx file lists more than %1 databases, more than can be opened at once.</source>
        <translation>この JRFx ファイルには %1 を超えるデータベースが含まれており、同時に開ける数を超えています。</translation>
    </message>
</context>
<context>
    <name>XKCasePanel</name>
    <message>
        <source>Fringes</source>
        <translation>コンター</translation>
    </message>
    <message>
        <source>Iso Contour</source>
        <translation>等値線</translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation>ベクトル</translation>
    </message>
    <message>
        <source>Num States</source>
        <translation>ステート数</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>利用できる情報はありません。</translation>
    </message>
    <message>
        <source>JRFx Case %1</source>
        <translation>JRFx ケース %1</translation>
    </message>
    <message>
        <source>JRF Case</source>
        <translation>JRF ケース</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>一般情報</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Export Date</source>
        <translation>エクスポート日</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>データベース</translation>
    </message>
</context>
<context>
    <name>XKCasePanel_base</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>Table of Cases</source>
        <translation>ケースの一覧</translation>
    </message>
    <message>
        <source>Show detailed</source>
        <translation>詳細表示</translation>
    </message>
    <message>
        <source>Case Overview</source>
        <translation>ケースの概要</translation>
    </message>
    <message>
        <source>Increase text size</source>
        <translation>文字を大きく</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Decrease text size</source>
        <translation>文字を小さく</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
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
    <name>XKFileTypeAssociation</name>
    <message>
        <source>Could not write the desktop entry %1.</source>
        <translation>デスクトップエントリ %1 を書き込めませんでした。</translation>
    </message>
    <message>
        <source>Could not make %1 the default for %2 files.</source>
        <translation>%1 を %2 ファイルの既定に設定できませんでした。</translation>
    </message>
    <message>
        <source>Could not write the icon file %1.</source>
        <translation>アイコンファイル %1 を書き込めませんでした。</translation>
    </message>
    <message>
        <source>Could not update the file-type databases: %1</source>
        <translation>ファイルの種類のデータベースを更新できませんでした: %1</translation>
    </message>
    <message>
        <source>Could not take back the default of %1 files.</source>
        <translation>%1 ファイルの既定の関連付けを解除できませんでした。</translation>
    </message>
    <message>
        <source>The file types could not be associated: out of memory.</source>
        <translation>ファイルの種類を関連付けできませんでした: メモリ不足です。</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog</name>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Image Export</source>
        <translation>画像のエクスポート</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>%1 を上書きしますか?
</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>ビューを画像に描画できませんでした。</translation>
    </message>
    <message>
        <source>An error occurred during image export:

%1</source>
        <translation>画像のエクスポート中にエラーが発生しました:

%1</translation>
    </message>
    <message>
        <source>The views are joined with %1 pixels between them: the image is %2 x %3 pixels.</source>
        <translation>ビューは %1 ピクセルの間隔で結合されます: 画像は %2 x %3 ピクセルです。</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog_base</name>
    <message>
        <source>Export Image...</source>
        <translation>画像をエクスポート...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>縦横比を保持</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Use current</source>
        <translation>現在の色を使用</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>画像形式</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>ビュー</translation>
    </message>
    <message>
        <source>Export active view</source>
        <translation>アクティブなビューをエクスポート</translation>
    </message>
    <message>
        <source>Export all views</source>
        <translation>すべてのビューをエクスポート</translation>
    </message>
</context>
<context>
    <name>XKMainWindow</name>
    <message>
        <source>Case Panel</source>
        <translation>ケースパネル</translation>
    </message>
    <message>
        <source>Settings Panel</source>
        <translation>設定パネル</translation>
    </message>
    <message>
        <source>Selection Panel</source>
        <translation>選択パネル</translation>
    </message>
    <message>
        <source>Results Panel</source>
        <translation>結果パネル</translation>
    </message>
    <message>
        <source>Marlo Panel</source>
        <translation>Marlo パネル</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Could not load file %1</source>
        <translation>ファイル %1 を読み込めませんでした</translation>
    </message>
    <message>
        <source>Could not convert image for copy to clipboard.</source>
        <translation>クリップボードにコピーするための画像変換ができませんでした。</translation>
    </message>
    <message>
        <source>Could not access clipboard to save image.</source>
        <translation>画像を保存するためにクリップボードにアクセスできませんでした。</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>ビューを画像に描画できませんでした。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>ファイルを開く...</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>現在のファイルを閉じる</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>画像をエクスポート...</translation>
    </message>
    <message>
        <source>Export view to image file</source>
        <translation>ビューを画像ファイルにエクスポート</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>All Views</source>
        <translation>すべてのビュー</translation>
    </message>
    <message>
        <source>Copy all views as image to clipboard</source>
        <translation>すべてのビューを画像としてクリップボードにコピー</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Active View</source>
        <translation>アクティブなビュー</translation>
    </message>
    <message>
        <source>Copy active view as image to clipboard</source>
        <translation>アクティブなビューを画像としてクリップボードにコピー</translation>
    </message>
    <message>
        <source>Ctrl+Alt+C</source>
        <translation>Ctrl+Alt+C</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Open preferences dialog</source>
        <translation>環境設定ダイアログを開く</translation>
    </message>
    <message>
        <source>Show Marlo Report...</source>
        <translation>Marlo レポートを表示...</translation>
    </message>
    <message>
        <source>Show Marlo report in external browser</source>
        <translation>Marlo レポートを外部ブラウザーで表示</translation>
    </message>
    <message>
        <source>Export Marlo Report...</source>
        <translation>Marlo レポートをエクスポート...</translation>
    </message>
    <message>
        <source>Export Marlo report files to directory</source>
        <translation>Marlo レポートのファイルをフォルダーにエクスポート</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Alt+F4</source>
        <translation>Alt+F4</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>情報ボックス</translation>
    </message>
    <message>
        <source>Toggle info box</source>
        <translation>情報ボックスの表示を切り替え</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Toggle case name and state info</source>
        <translation>ケース名とステート情報の表示を切り替え</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>凡例</translation>
    </message>
    <message>
        <source>Toggle fringe legend</source>
        <translation>コンター凡例の表示を切り替え</translation>
    </message>
    <message>
        <source>Navigation Cube</source>
        <translation>ナビゲーションキューブ</translation>
    </message>
    <message>
        <source>Toggle navigation cube</source>
        <translation>ナビゲーションキューブの表示を切り替え</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>ドロップシャドウ</translation>
    </message>
    <message>
        <source>Toggle drop shadow</source>
        <translation>ドロップシャドウの表示を切り替え</translation>
    </message>
    <message>
        <source>Set White Background</source>
        <translation>白い背景</translation>
    </message>
    <message>
        <source>Set white background</source>
        <translation>背景を白に設定</translation>
    </message>
    <message>
        <source>Show Filled Contours</source>
        <translation>塗りつぶしコンターを表示</translation>
    </message>
    <message>
        <source>Toggle filled contours</source>
        <translation>塗りつぶしコンターの表示を切り替え</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>ビューをリセット</translation>
    </message>
    <message>
        <source>Reset the view</source>
        <translation>ビューをリセット</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>モデル全体表示</translation>
    </message>
    <message>
        <source>Show whole model</source>
        <translation>モデル全体を表示</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Rubber Band Zoom</source>
        <translation>矩形ズーム</translation>
    </message>
    <message>
        <source>Zoom into specified frame</source>
        <translation>指定した矩形領域にズーム</translation>
    </message>
    <message>
        <source>One Viewport</source>
        <translation>ビューポート 1 つ</translation>
    </message>
    <message>
        <source>Show one viewport only</source>
        <translation>ビューポートを 1 つだけ表示</translation>
    </message>
    <message>
        <source>Two Viewports</source>
        <translation>ビューポート 2 つ</translation>
    </message>
    <message>
        <source>Show two viewports, one left and one right</source>
        <translation>ビューポートを左右に 2 つ表示</translation>
    </message>
    <message>
        <source>Show two viewports, one top and one bottom</source>
        <translation>ビューポートを上下に 2 つ表示</translation>
    </message>
    <message>
        <source>Three Viewports</source>
        <translation>ビューポート 3 つ</translation>
    </message>
    <message>
        <source>Show three viewports, one left and two right</source>
        <translation>ビューポートを 3 つ表示 (左に 1 つ、右に 2 つ)</translation>
    </message>
    <message>
        <source>Show three viewports, one top and two bottom</source>
        <translation>ビューポートを 3 つ表示 (上に 1 つ、下に 2 つ)</translation>
    </message>
    <message>
        <source>Four Viewports</source>
        <translation>ビューポート 4 つ</translation>
    </message>
    <message>
        <source>Show four viewports</source>
        <translation>ビューポートを 4 つ表示</translation>
    </message>
    <message>
        <source>Perspective Projection</source>
        <translation>透視投影</translation>
    </message>
    <message>
        <source>Set perspective or orthogonal projection</source>
        <translation>透視投影と平行投影を切り替え</translation>
    </message>
    <message>
        <source>Move As Outline</source>
        <translation>移動中は輪郭表示</translation>
    </message>
    <message>
        <source>Toggle moving of model as outline</source>
        <translation>移動中にモデルを輪郭で表示するかを切り替え</translation>
    </message>
    <message>
        <source>Synchronous Navigation</source>
        <translation>同期ナビゲーション</translation>
    </message>
    <message>
        <source>Synchronize navigation for all viewports</source>
        <translation>すべてのビューポートのナビゲーションを同期</translation>
    </message>
    <message>
        <source>Automatic Rotation Point</source>
        <translation>回転中心の自動設定</translation>
    </message>
    <message>
        <source>Toggle automatic setting of rotation point</source>
        <translation>回転中心の自動設定を切り替え</translation>
    </message>
    <message>
        <source>Set Rotation Point</source>
        <translation>回転中心を設定</translation>
    </message>
    <message>
        <source>Set rotation point manually</source>
        <translation>回転中心を手動で設定</translation>
    </message>
    <message>
        <source>Zoom Navigation</source>
        <translation>ズームナビゲーション</translation>
    </message>
    <message>
        <source>Choose zoom navigation</source>
        <translation>ズームナビゲーションを選択</translation>
    </message>
    <message>
        <source>Walk Navigation</source>
        <translation>ウォークナビゲーション</translation>
    </message>
    <message>
        <source>Choose walk navigation to go inside the model</source>
        <translation>モデル内部を移動するウォークナビゲーションを選択</translation>
    </message>
    <message>
        <source>Spin Model</source>
        <translation>モデルを自動回転</translation>
    </message>
    <message>
        <source>Toggle spin rotation of model</source>
        <translation>モデルの自動回転を切り替え</translation>
    </message>
    <message>
        <source>+ X-Axis</source>
        <translation>+ X 軸</translation>
    </message>
    <message>
        <source>View from positive X axis</source>
        <translation>+X 軸方向から見る</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>- X-Axis</source>
        <translation>- X 軸</translation>
    </message>
    <message>
        <source>View from negative X axis</source>
        <translation>-X 軸方向から見る</translation>
    </message>
    <message>
        <source>Shift+X</source>
        <translation>Shift+X</translation>
    </message>
    <message>
        <source>+ Y-Axis</source>
        <translation>+ Y 軸</translation>
    </message>
    <message>
        <source>View from positive Y axis</source>
        <translation>+Y 軸方向から見る</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>- Y-Axis</source>
        <translation>- Y 軸</translation>
    </message>
    <message>
        <source>View from negative Y axis</source>
        <translation>-Y 軸方向から見る</translation>
    </message>
    <message>
        <source>Shift+Y</source>
        <translation>Shift+Y</translation>
    </message>
    <message>
        <source>+ Z-Axis</source>
        <translation>+ Z 軸</translation>
    </message>
    <message>
        <source>View from positive Z axis</source>
        <translation>+Z 軸方向から見る</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>- Z-Axis</source>
        <translation>- Z 軸</translation>
    </message>
    <message>
        <source>View from negative Z axis</source>
        <translation>-Z 軸方向から見る</translation>
    </message>
    <message>
        <source>Shift+Z</source>
        <translation>Shift+Z</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>パーツを選択</translation>
    </message>
    <message>
        <source>Select a part and show details in the selection panel</source>
        <translation>パーツを選択し、詳細を選択パネルに表示</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>要素を選択</translation>
    </message>
    <message>
        <source>Select an element and show details in the selection panel</source>
        <translation>要素を選択し、詳細を選択パネルに表示</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>節点を選択</translation>
    </message>
    <message>
        <source>Select a node and show details in the selection panel</source>
        <translation>節点を選択し、詳細を選択パネルに表示</translation>
    </message>
    <message>
        <source>Measure Distance</source>
        <translation>距離を測定</translation>
    </message>
    <message>
        <source>Measure distance between two points on the model</source>
        <translation>モデル上の 2 点間の距離を測定</translation>
    </message>
    <message>
        <source>Delete Distance Measurement</source>
        <translation>距離測定を削除</translation>
    </message>
    <message>
        <source>Delete current distance measurement</source>
        <translation>現在の距離測定を削除</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全画面表示</translation>
    </message>
    <message>
        <source>Toggle full screen viewing mode (F11)</source>
        <translation>全画面表示を切り替え (F11)</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Play Backward</source>
        <translation>逆再生</translation>
    </message>
    <message>
        <source>Play animation backward</source>
        <translation>アニメーションを逆方向に再生</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>1 ステップ戻る</translation>
    </message>
    <message>
        <source>Go one animation step backward</source>
        <translation>アニメーションを 1 ステップ戻す</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Pause animation</source>
        <translation>アニメーションを一時停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>1 ステップ進む</translation>
    </message>
    <message>
        <source>Go one animation step forward</source>
        <translation>アニメーションを 1 ステップ進める</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Play animation forward</source>
        <translation>アニメーションを再生</translation>
    </message>
    <message>
        <source>Setup multi case animation</source>
        <translation>マルチケースアニメーションを設定</translation>
    </message>
    <message>
        <source>Setup a multi case animation looping over all cases and their individual animations.</source>
        <translation>すべてのケースとその個々のアニメーションを順に繰り返すマルチケースアニメーションを設定します。</translation>
    </message>
    <message>
        <source>Next Case</source>
        <translation>次のケース</translation>
    </message>
    <message>
        <source>Load next case in file into the active view</source>
        <translation>ファイル内の次のケースをアクティブなビューに読み込む</translation>
    </message>
    <message>
        <source>Previous Case</source>
        <translation>前のケース</translation>
    </message>
    <message>
        <source>Load previous case in file into the active view</source>
        <translation>ファイル内の前のケースをアクティブなビューに読み込む</translation>
    </message>
    <message>
        <source>Load a case into the active view</source>
        <translation>ケースをアクティブなビューに読み込む</translation>
    </message>
    <message>
        <source>Show the case panel</source>
        <translation>ケースパネルを表示</translation>
    </message>
    <message>
        <source>Show the selection panel</source>
        <translation>選択パネルを表示</translation>
    </message>
    <message>
        <source>Show the panel for part and element set settings</source>
        <translation>パーツと要素セットの設定パネルを表示</translation>
    </message>
    <message>
        <source>Show the panel for result selection and result settings</source>
        <translation>結果の選択と設定のパネルを表示</translation>
    </message>
    <message>
        <source>Show the panel for defining viewpoints in Marlo reports</source>
        <translation>Marlo レポートの視点を定義するパネルを表示</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>ヘルプの目次</translation>
    </message>
    <message>
        <source>Show help contents</source>
        <translation>ヘルプの目次を表示</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Show application and vendor information</source>
        <translation>アプリケーションと提供元の情報を表示</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>アニメーション(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Case</source>
        <translation>ケース(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Panels</source>
        <translation>パネル(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近使ったファイル</translation>
    </message>
    <message>
        <source>Marlo Report</source>
        <translation>Marlo レポート</translation>
    </message>
    <message>
        <source>Navigation Mode</source>
        <translation>ナビゲーションモード</translation>
    </message>
    <message>
        <source>View From</source>
        <translation>視点方向</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>変更</translation>
    </message>
    <message>
        <source>Viewports</source>
        <translation>ビューポート</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>アニメーション</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>ケース</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>パネル</translation>
    </message>
    <message>
        <source>Setting up multi case animation...</source>
        <translation>マルチケースアニメーションを設定しています...</translation>
    </message>
    <message>
        <source>Unable to find Marlo report in file.
Please contact the application vendor if the problem persists.</source>
        <translation>ファイル内に Marlo レポートが見つかりません。
問題が解決しない場合は、アプリケーションの提供元にお問い合わせください。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Could not create a temporary directory.</source>
        <translation>MARLO レポートをブラウザーで表示できませんでした。
一時フォルダーを作成できませんでした。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Failed writing files to temporary directory.</source>
        <translation>MARLO レポートをブラウザーで表示できませんでした。
一時フォルダーへのファイルの書き込みに失敗しました。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Environment variable &apos;marlo_browser&apos; undefined and
the shell failed to execute.</source>
        <translation>MARLO レポートをブラウザーで表示できませんでした。
環境変数 &apos;marlo_browser&apos; が定義されておらず、
シェルでの実行にも失敗しました。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
%1 failed to execute.
Error code: %2</source>
        <translation>MARLO レポートをブラウザーで表示できませんでした。
%1 を実行できませんでした。
エラーコード: %2</translation>
    </message>
    <message>
        <source>Export Marlo report to directory</source>
        <translation>Marlo レポートをフォルダーにエクスポート</translation>
    </message>
    <message>
        <source>Could not write the report file %1.
%2</source>
        <translation>レポートファイル %1 を書き込めませんでした。
%2</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel</name>
    <message>
        <source>Unable to open Marlo viewpoints file
&apos;%1&apos;
for writing.</source>
        <translation>Marlo 視点ファイル
&apos;%1&apos;
を書き込み用に開けません。</translation>
    </message>
    <message>
        <source>Error while creating snapshot for viewpoint.</source>
        <translation>視点のスナップショット作成中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>New viewpoint</source>
        <translation>新しい視点</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
for Marlo viewpoints not defined.</source>
        <translation>Marlo 視点用のフォルダー KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
が定義されていません。</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
for Marlo viewpoints does not exist.</source>
        <translation>Marlo 視点用のフォルダー KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
が存在しません。</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel_base</name>
    <message>
        <source>Marlo viewpoints</source>
        <translation>Marlo 視点</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Viewpoints</source>
        <translation>視点</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上へ</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下へ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>下線</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog</name>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>JRF(x) file type association.</source>
        <translation>JRF(x) ファイルの種類の関連付け</translation>
    </message>
    <message>
        <source>This program will be associated with .jrf and .jrfx files,
overwriting previous program associations for these file types.

Do you want to continue?</source>
        <translation>このプログラムを .jrf および .jrfx ファイルに関連付けます。
これらのファイルの種類の既存の関連付けは上書きされます。

続行しますか?</translation>
    </message>
    <message>
        <source>The file types could not be associated:</source>
        <translation>ファイルの種類を関連付けできませんでした:</translation>
    </message>
    <message>
        <source>The file types could not be unassociated:</source>
        <translation>ファイルの種類の関連付けを解除できませんでした:</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog_base</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Application Settings</source>
        <translation>アプリケーションの設定</translation>
    </message>
    <message>
        <source>JRF(x) files</source>
        <translation>JRF(x) ファイル</translation>
    </message>
    <message>
        <source>Associate</source>
        <translation>関連付け</translation>
    </message>
    <message>
        <source>Unassociate</source>
        <translation>関連付け解除</translation>
    </message>
    <message>
        <source>Navigation profile</source>
        <translation>ナビゲーションプロファイル</translation>
    </message>
    <message>
        <source>Toolbar icon size</source>
        <translation>ツールバーのアイコンサイズ</translation>
    </message>
    <message>
        <source>Default (24x24 pixels)</source>
        <translation>標準 (24x24 ピクセル)</translation>
    </message>
    <message>
        <source>Small (16x16 pixels)</source>
        <translation>小 (16x16 ピクセル)</translation>
    </message>
    <message>
        <source>Rendering Settings</source>
        <translation>描画の設定</translation>
    </message>
    <message>
        <source>Fast single frame drawing</source>
        <translation>単一フレームの高速描画</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Use flipbook animation</source>
        <translation>フリップブックアニメーションを使用</translation>
    </message>
    <message>
        <source>Maximum animation FPS</source>
        <translation>アニメーションの最大 FPS</translation>
    </message>
    <message>
        <source>Use software OpenGL</source>
        <translation>ソフトウェア OpenGL を使用</translation>
    </message>
    <message>
        <source>Keep data in memory for fast switching between cases. Disable this if you are low on main memory.</source>
        <translation>ケースを素早く切り替えられるようにデータをメモリに保持します。メインメモリが不足する場合は無効にしてください。</translation>
    </message>
    <message>
        <source>Keep data in memory</source>
        <translation>データをメモリに保持</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel</name>
    <message>
        <source>Normal</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Normal reverted</source>
        <translation>標準 (反転)</translation>
    </message>
    <message>
        <source>Black to white</source>
        <translation>黒から白</translation>
    </message>
    <message>
        <source>White to black</source>
        <translation>白から黒</translation>
    </message>
    <message>
        <source>Blue to red</source>
        <translation>青から赤</translation>
    </message>
    <message>
        <source>Red to blue</source>
        <translation>赤から青</translation>
    </message>
    <message>
        <source>Blue to green</source>
        <translation>青から緑</translation>
    </message>
    <message>
        <source>Yellow to red</source>
        <translation>黄から赤</translation>
    </message>
    <message>
        <source>Metal casting</source>
        <translation>金属鋳造</translation>
    </message>
    <message>
        <source>Green to red</source>
        <translation>緑から赤</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Scalars</source>
        <translation>スカラー</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel_base</name>
    <message>
        <source>Results Panel</source>
        <translation>結果パネル</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>アクティブなケース</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Define the legend&apos;s value range</source>
        <translation>凡例の値の範囲を設定</translation>
    </message>
    <message>
        <source>Automatic range settings</source>
        <translation>範囲の自動設定</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小値</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大値</translation>
    </message>
    <message>
        <source>Disabling auto apply improves usability with large datasets</source>
        <translation>自動適用を無効にすると、大きなデータセットでも操作しやすくなります</translation>
    </message>
    <message>
        <source>Auto apply</source>
        <translation>自動適用</translation>
    </message>
    <message>
        <source>Legend settings</source>
        <translation>凡例の設定</translation>
    </message>
    <message>
        <source>Coloring:</source>
        <translation>配色:</translation>
    </message>
    <message>
        <source>Select a color scale</source>
        <translation>カラースケールを選択</translation>
    </message>
    <message>
        <source>Use leveled color scale</source>
        <translation>段階的なカラースケールを使用</translation>
    </message>
    <message>
        <source>Leveled</source>
        <translation>段階</translation>
    </message>
    <message>
        <source>Define the number of levels in the color scale (1 to 100)</source>
        <translation>カラースケールの段階数を設定 (1 ～ 100)</translation>
    </message>
    <message>
        <source> Levels</source>
        <translation> 段階</translation>
    </message>
    <message>
        <source>Use continuous color scale</source>
        <translation>連続的なカラースケールを使用</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>連続</translation>
    </message>
    <message>
        <source>Use logarithmic scaling of the color legend instead of linear scaling</source>
        <translation>カラー凡例に線形ではなく対数スケールを使用</translation>
    </message>
    <message>
        <source>Logarithmic scaling</source>
        <translation>対数スケール</translation>
    </message>
    <message>
        <source>Out of range as undefined</source>
        <translation>範囲外を未定義として表示</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel</name>
    <message>
        <source>No part selected.</source>
        <translation>パーツが選択されていません。</translation>
    </message>
    <message>
        <source>No element selected.</source>
        <translation>要素が選択されていません。</translation>
    </message>
    <message>
        <source>No node selected.</source>
        <translation>節点が選択されていません。</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel_base</name>
    <message>
        <source>Selection Panel</source>
        <translation>選択パネル</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>アクティブなケース</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>パーツ</translation>
    </message>
    <message>
        <source>Part information</source>
        <translation>パーツ情報</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>要素</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>節点</translation>
    </message>
    <message>
        <source>Node information</source>
        <translation>節点情報</translation>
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
        <translation>タブを上に表示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel</name>
    <message>
        <source>All parts</source>
        <translation>すべてのパーツ</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>すべてのセット</translation>
    </message>
    <message>
        <source>Error while updating element set visibility for &apos;%s&apos;.</source>
        <translation>要素セット &apos;%s&apos; の表示状態の更新中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Error while updating element set visibility.</source>
        <translation>要素セットの表示状態の更新中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Error while changing element set draw style.</source>
        <translation>要素セットの表示スタイルの変更中にエラーが発生しました。</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel_base</name>
    <message>
        <source>Settings Panel</source>
        <translation>設定パネル</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>アクティブなケース</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>パーツ</translation>
    </message>
    <message>
        <source>Right click in empty area to clear part selection.</source>
        <translation>空白部分を右クリックするとパーツの選択を解除します。</translation>
    </message>
    <message>
        <source>Table of Parts</source>
        <translation>パーツの一覧</translation>
    </message>
    <message>
        <source>Draw Style</source>
        <translation>表示スタイル</translation>
    </message>
    <message>
        <source>Part visibility</source>
        <translation>パーツの表示</translation>
    </message>
    <message>
        <source>Draw as lines</source>
        <translation>線で表示</translation>
    </message>
    <message>
        <source>Draw as filled surface</source>
        <translation>塗りつぶしサーフェスで表示</translation>
    </message>
    <message>
        <source>Draw as points</source>
        <translation>点で表示</translation>
    </message>
    <message>
        <source>Show mesh lines on surface</source>
        <translation>サーフェス上にメッシュ線を表示</translation>
    </message>
    <message>
        <source>Draw as outlines</source>
        <translation>輪郭線で表示</translation>
    </message>
    <message>
        <source>Show outlines on surface</source>
        <translation>サーフェス上に輪郭線を表示</translation>
    </message>
    <message>
        <source>Draw as lines, with hidden lines removed</source>
        <translation>隠線を除去して線で表示</translation>
    </message>
    <message>
        <source>Show draw style interface only on demand as a context menu</source>
        <translation>表示スタイルの操作をコンテキストメニューでのみ表示</translation>
    </message>
    <message>
        <source>As contex menu</source>
        <translation>コンテキストメニューで</translation>
    </message>
    <message>
        <source>Choose parts and modify the draw style.</source>
        <translation>パーツを選び、表示スタイルを変更します。</translation>
    </message>
    <message>
        <source>Element Sets</source>
        <translation>要素セット</translation>
    </message>
    <message>
        <source>Modification of element set visibility</source>
        <translation>要素セットの表示の変更</translation>
    </message>
    <message>
        <source>Show all element sets</source>
        <translation>すべての要素セットを表示</translation>
    </message>
    <message>
        <source>Show visible element sets only</source>
        <translation>表示中の要素セットのみ表示</translation>
    </message>
    <message>
        <source>Show visible</source>
        <translation>表示中を表示</translation>
    </message>
    <message>
        <source>Show invisible sets only</source>
        <translation>非表示のセットのみ表示</translation>
    </message>
    <message>
        <source>Show invisible</source>
        <translation>非表示を表示</translation>
    </message>
    <message>
        <source>Use checkboxes or context menu to modify the visibility of element sets.</source>
        <translation>チェックボックスまたはコンテキストメニューで要素セットの表示を変更します。</translation>
    </message>
    <message>
        <source>Table of Element Sets</source>
        <translation>要素セットの一覧</translation>
    </message>
    <message>
        <source>Choose element sets and modify the visibility.</source>
        <translation>要素セットを選び、表示を変更します。</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Displacement scaling factor</source>
        <translation>変位倍率</translation>
    </message>
    <message>
        <source>Tabs on top</source>
        <translation>タブを上に表示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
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
    <name>XKSystemDetailsDialog</name>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Enabled (ICD)</source>
        <translation>有効 (ICD)</translation>
    </message>
    <message>
        <source>Partially (MCD)</source>
        <translation>一部 (MCD)</translation>
    </message>
    <message>
        <source>OS Version: N/A</source>
        <translation>OS バージョン: N/A</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier N/A</source>
        <translation>CPU ベンダー識別子 N/A</translation>
    </message>
    <message>
        <source>CPU Name: N/A</source>
        <translation>CPU 名: N/A</translation>
    </message>
    <message>
        <source>CPU Identifier: N/A</source>
        <translation>CPU 識別子: N/A</translation>
    </message>
    <message>
        <source>Physical Memory: N/A</source>
        <translation>物理メモリ: N/A</translation>
    </message>
    <message>
        <source>Main Software Version: N/A</source>
        <translation>メインソフトウェアのバージョン: N/A</translation>
    </message>
    <message>
        <source>Kavrio API Version: N/A</source>
        <translation>Kavrio API バージョン: N/A</translation>
    </message>
    <message>
        <source>Qt Version: N/A</source>
        <translation>Qt バージョン: N/A</translation>
    </message>
    <message>
        <source>libzip Version: N/A</source>
        <translation>libzip バージョン: N/A</translation>
    </message>
    <message>
        <source>TinyXML Version: N/A</source>
        <translation>TinyXML バージョン: N/A</translation>
    </message>
    <message>
        <source>Custom Version Info: N/A</source>
        <translation>カスタムバージョン情報: N/A</translation>
    </message>
    <message>
        <source>Vendor: N/A</source>
        <translation>ベンダー: N/A</translation>
    </message>
    <message>
        <source>Renderer: N/A</source>
        <translation>レンダラー: N/A</translation>
    </message>
    <message>
        <source>GL Version: N/A</source>
        <translation>GL バージョン: N/A</translation>
    </message>
    <message>
        <source>GLU Version: N/A</source>
        <translation>GLU バージョン: N/A</translation>
    </message>
    <message>
        <source>Acceleration: N/A</source>
        <translation>アクセラレーション: N/A</translation>
    </message>
    <message>
        <source>Double Buffering: N/A</source>
        <translation>ダブルバッファリング: N/A</translation>
    </message>
    <message>
        <source>Stereo View: N/A</source>
        <translation>ステレオ表示: N/A</translation>
    </message>
    <message>
        <source>Color Depth: N/A</source>
        <translation>色深度: N/A</translation>
    </message>
    <message>
        <source>Depth Buffer Size: N/A</source>
        <translation>深度バッファーのサイズ: N/A</translation>
    </message>
    <message>
        <source>Stencil Buffer Size: N/A</source>
        <translation>ステンシルバッファーのサイズ: N/A</translation>
    </message>
    <message>
        <source>Color Buffer (RGBA): N/A</source>
        <translation>カラーバッファー (RGBA): N/A</translation>
    </message>
    <message>
        <source>Accumulation Buffer (RGBA): N/A</source>
        <translation>アキュムレーションバッファー (RGBA): N/A</translation>
    </message>
    <message>
        <source>Offscreen Rendering: N/A</source>
        <translation>オフスクリーン描画: N/A</translation>
    </message>
    <message>
        <source>Auxiliary Buffers: N/A</source>
        <translation>補助バッファー: N/A</translation>
    </message>
    <message>
        <source>No Available Extensions</source>
        <translation>利用できる拡張機能はありません</translation>
    </message>
    <message>
        <source>Could not access clipboard.</source>
        <translation>クリップボードにアクセスできませんでした。</translation>
    </message>
    <message>
        <source>Save Information to File</source>
        <translation>情報をファイルに保存</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>%1 を上書きしますか?
</translation>
    </message>
    <message>
        <source>The report could not be saved to %1.</source>
        <translation>レポートを %1 に保存できませんでした。</translation>
    </message>
</context>
<context>
    <name>XKSystemDetailsDialog_base</name>
    <message>
        <source>System Details</source>
        <translation>システムの詳細</translation>
    </message>
    <message>
        <source>Use the check box to show or hide system details.</source>
        <translation>チェックボックスでシステムの詳細を表示/非表示にします。</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>OS version:</source>
        <translation>OS バージョン:</translation>
    </message>
    <message>
        <source>OS Version</source>
        <translation>OS バージョン</translation>
    </message>
    <message>
        <source>CPU vendor identifier:</source>
        <translation>CPU ベンダー識別子:</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier</source>
        <translation>CPU ベンダー識別子</translation>
    </message>
    <message>
        <source>CPU name:</source>
        <translation>CPU 名:</translation>
    </message>
    <message>
        <source>CPU Name</source>
        <translation>CPU 名</translation>
    </message>
    <message>
        <source>CPU identifier:</source>
        <translation>CPU 識別子:</translation>
    </message>
    <message>
        <source>CPU Identifier</source>
        <translation>CPU 識別子</translation>
    </message>
    <message>
        <source>Physical memory:</source>
        <translation>物理メモリ:</translation>
    </message>
    <message>
        <source>? MB</source>
        <translation>? MB</translation>
    </message>
    <message>
        <source>Use the check box to show or hide software details.</source>
        <translation>チェックボックスでソフトウェアの詳細を表示/非表示にします。</translation>
    </message>
    <message>
        <source>Software Modules</source>
        <translation>ソフトウェアモジュール</translation>
    </message>
    <message>
        <source>Main software version:</source>
        <translation>メインソフトウェアのバージョン:</translation>
    </message>
    <message>
        <source>Main Software Version</source>
        <translation>メインソフトウェアのバージョン</translation>
    </message>
    <message>
        <source>Kavrio API version:</source>
        <translation>Kavrio API バージョン:</translation>
    </message>
    <message>
        <source>Kavrio API Version</source>
        <translation>Kavrio API バージョン</translation>
    </message>
    <message>
        <source>Qt version:</source>
        <translation>Qt バージョン:</translation>
    </message>
    <message>
        <source>Qt Version</source>
        <translation>Qt バージョン</translation>
    </message>
    <message>
        <source>libzip version:</source>
        <translation>libzip バージョン:</translation>
    </message>
    <message>
        <source>libzip Version</source>
        <translation>libzip バージョン</translation>
    </message>
    <message>
        <source>TinyXML version:</source>
        <translation>TinyXML バージョン:</translation>
    </message>
    <message>
        <source>TinyXML Version</source>
        <translation>TinyXML バージョン</translation>
    </message>
    <message>
        <source>Use the check box to show or hide OpenGL driver details.</source>
        <translation>チェックボックスで OpenGL ドライバーの詳細を表示/非表示にします。</translation>
    </message>
    <message>
        <source>OpenGL Driver</source>
        <translation>OpenGL ドライバー</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>ベンダー:</translation>
    </message>
    <message>
        <source>Vendor Text</source>
        <translation>ベンダー</translation>
    </message>
    <message>
        <source>Renderer:</source>
        <translation>レンダラー:</translation>
    </message>
    <message>
        <source>Renderer Text</source>
        <translation>レンダラー</translation>
    </message>
    <message>
        <source>GL version:</source>
        <translation>GL バージョン:</translation>
    </message>
    <message>
        <source>GL Version Text</source>
        <translation>GL バージョン</translation>
    </message>
    <message>
        <source>GLU version:</source>
        <translation>GLU バージョン:</translation>
    </message>
    <message>
        <source>GLU Version Text</source>
        <translation>GLU バージョン</translation>
    </message>
    <message>
        <source>OpenGL Display Mode for Active View</source>
        <translation>アクティブなビューの OpenGL 表示モード</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>アクセラレーション:</translation>
    </message>
    <message>
        <source>Acceleration Text</source>
        <translation>アクセラレーション</translation>
    </message>
    <message>
        <source>Double buffering:</source>
        <translation>ダブルバッファリング:</translation>
    </message>
    <message>
        <source>Double Buffering Text</source>
        <translation>ダブルバッファリング</translation>
    </message>
    <message>
        <source>Stereo view:</source>
        <translation>ステレオ表示:</translation>
    </message>
    <message>
        <source>Stereo View Text</source>
        <translation>ステレオ表示</translation>
    </message>
    <message>
        <source>Color depth:</source>
        <translation>色深度:</translation>
    </message>
    <message>
        <source>Color Depth Text</source>
        <translation>色深度</translation>
    </message>
    <message>
        <source>Depth buffer size:</source>
        <translation>深度バッファーのサイズ:</translation>
    </message>
    <message>
        <source>Depth Buffer Size Text</source>
        <translation>深度バッファーのサイズ</translation>
    </message>
    <message>
        <source>Stencil buffer size:</source>
        <translation>ステンシルバッファーのサイズ:</translation>
    </message>
    <message>
        <source>Stencil Buffer Size Text</source>
        <translation>ステンシルバッファーのサイズ</translation>
    </message>
    <message>
        <source>Color buffer:</source>
        <translation>カラーバッファー:</translation>
    </message>
    <message>
        <source>RGBA Text</source>
        <translation>RGBA</translation>
    </message>
    <message>
        <source>Accumulation buffer:</source>
        <translation>アキュムレーションバッファー:</translation>
    </message>
    <message>
        <source>Accum RGBA Text</source>
        <translation>アキュムレーション RGBA</translation>
    </message>
    <message>
        <source>Offscreen rendering:</source>
        <translation>オフスクリーン描画:</translation>
    </message>
    <message>
        <source>Offscreen Rendering</source>
        <translation>オフスクリーン描画</translation>
    </message>
    <message>
        <source>Auxiliary buffers:</source>
        <translation>補助バッファー:</translation>
    </message>
    <message>
        <source>Aux Buffers</source>
        <translation>補助バッファー</translation>
    </message>
    <message>
        <source>Available GL/GLU Extensions</source>
        <translation>利用できる GL/GLU 拡張機能</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Copy To Clipboard</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>ファイルに保存</translation>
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
        <translation>ビュー %1</translation>
    </message>
    <message>
        <source>Assign Case to Active View</source>
        <translation>ケースをアクティブなビューに割り当て</translation>
    </message>
    <message>
        <source>Assign Case to View</source>
        <translation>ケースをビューに割り当て</translation>
    </message>
    <message>
        <source>Superimpose Case on Active View</source>
        <translation>ケースをアクティブなビューに重ね合わせ</translation>
    </message>
    <message>
        <source>Superimpose Case to View</source>
        <translation>ケースをビューに重ね合わせ</translation>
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
    <name>XKUIMediaHintBelvar</name>
    <message>
        <source>Norlind AS 2024</source>
        <translation>Norlind AS 2024</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>電話番号</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>FAX 番号</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>メッセンジャーのアカウント</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintBrondex</name>
    <message>
        <source>Copyright (c) Brondex. All rights reserved.</source>
        <translation>Copyright (c) Brondex. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintHVQ</name>
    <message>
        <source>Pavon Mirgol Viewer is an add-on to the Mirgol product of HVQS.</source>
        <translation>Pavon Mirgol Viewer は HVQS の製品 Mirgol のアドオンです。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintKivu</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS. All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintNorlind</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS.
All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS.
All rights reserved.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintOlvan</name>
    <message>
        <source>Rights notice</source>
        <translation>権利表示</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>電話番号</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>FAX 番号</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>メッセンジャーのアカウント</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTalvo</name>
    <message>
        <source>Copyright (c) Talvo. All rights reserved.</source>
        <translation>Copyright (c) Talvo. All rights reserved.</translation>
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
    <message>
        <source>Copyright (c) TorMel Corporation. All rights reserved.</source>
        <translation>Copyright (c) TorMel Corporation. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintUlmar</name>
    <message>
        <source>Rights notice</source>
        <translation>権利表示</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>電話番号</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>FAX 番号</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>メッセンジャーのアカウント</translation>
    </message>
</context>
<context>
    <name>XKViewCase</name>
    <message>
        <source>Coord.</source>
        <translation>座標</translation>
    </message>
    <message>
        <source>Scalar</source>
        <translation>スカラー</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>ベクトル</translation>
    </message>
    <message>
        <source>Unknown feature part.</source>
        <translation>不明なフィーチャーパーツです。</translation>
    </message>
    <message>
        <source>Source Part</source>
        <translation>元のパーツ</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Frame&lt;/p&gt;</source>
        <translation>&lt;p&gt;フレームがありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>パーツ</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Iso surface</source>
        <translation>等値面</translation>
    </message>
    <message>
        <source>Iso Scalar</source>
        <translation>等値面のスカラー</translation>
    </message>
    <message>
        <source>Iso Value</source>
        <translation>等値面の値</translation>
    </message>
    <message>
        <source>Cut plane</source>
        <translation>切断面</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>法線</translation>
    </message>
    <message>
        <source>Cut surface</source>
        <translation>切断サーフェス</translation>
    </message>
    <message>
        <source>computed on grid</source>
        <translation>グリッド上で計算</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>等値線</translation>
    </message>
    <message>
        <source>Referenced Results</source>
        <translation>参照されている結果</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Source Element</source>
        <translation>元の要素</translation>
    </message>
    <message>
        <source>Point on </source>
        <translation>点の所在: </translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>座標</translation>
    </message>
    <message>
        <source>Polygon on </source>
        <translation>ポリゴンの所在: </translation>
    </message>
    <message>
        <source>Polygon Nodes</source>
        <translation>ポリゴンの節点</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>インデックス</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>未定義</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>詳細を表示</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>詳細を隠す</translation>
    </message>
    <message>
        <source>of</source>
        <translation>/</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>節点</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>要素</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>利用できる情報はありません。</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part ID&lt;/p&gt;</source>
        <translation>&lt;p&gt;パーツ ID がありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;パーツがありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;FEM パーツがありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Model&lt;/p&gt;</source>
        <translation>&lt;p&gt;FEM モデルがありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>複数</translation>
    </message>
    <message>
        <source>Part Description</source>
        <translation>パーツの説明</translation>
    </message>
    <message>
        <source>Num Elements</source>
        <translation>要素数</translation>
    </message>
    <message>
        <source>Num Nodes</source>
        <translation>節点数</translation>
    </message>
    <message>
        <source>Element Type</source>
        <translation>要素タイプ</translation>
    </message>
    <message>
        <source>Num Polygons</source>
        <translation>ポリゴン数</translation>
    </message>
    <message>
        <source>Num Connects</source>
        <translation>接続数</translation>
    </message>
    <message>
        <source>Num Element Nodes</source>
        <translation>要素節点数</translation>
    </message>
    <message>
        <source>Part Index</source>
        <translation>パーツのインデックス</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>No nodal result</source>
        <translation>節点結果がありません</translation>
    </message>
    <message>
        <source>Connectivity for Node</source>
        <translation>節点の接続</translation>
    </message>
    <message>
        <source>Local Index</source>
        <translation>ローカルインデックス</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Elements&lt;/p&gt;</source>
        <translation>&lt;p&gt;FEM 要素がありません&lt;/p&gt;</translation>
    </message>
    <message>
        <source>node</source>
        <translation>節点</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>節点</translation>
    </message>
    <message>
        <source>face</source>
        <translation>面</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Surfaces</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Neighbour Element</source>
        <translation>隣接要素</translation>
    </message>
    <message>
        <source>surface</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Element Nodes</source>
        <translation>要素の節点</translation>
    </message>
    <message>
        <source>Node ID</source>
        <translation>節点 ID</translation>
    </message>
</context>
<context>
    <name>XKViewManager</name>
    <message>
        <source>Failed to setup animation on view %1.
</source>
        <translation>ビュー %1 のアニメーションを設定できませんでした。
</translation>
    </message>
</context>
<context>
    <name>XKViewports</name>
    <message>
        <source>A view widget was unable to create an OpenGL render context, most likely due to hardware or graphics driver problems.

Please contact the application vendor and ask for support.</source>
        <translation>ビューが OpenGL レンダリングコンテキストを作成できませんでした。ハードウェアまたはグラフィックドライバーの問題と思われます。

アプリケーションの提供元にお問い合わせください。</translation>
    </message>
</context>
</TS>
