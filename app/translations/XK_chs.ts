<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BKQTextBrowser</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Save as HTML...</source>
        <translation>另存为 HTML...</translation>
    </message>
    <message>
        <source>Show in Web Browser</source>
        <translation>在网页浏览器中显示</translation>
    </message>
    <message>
        <source>Save Info Window to a HTML file</source>
        <translation>将信息窗口保存为 HTML 文件</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>另存为 HTML</translation>
    </message>
    <message>
        <source>The page could not be written to %1.</source>
        <translation>无法将页面写入 %1。</translation>
    </message>
</context>
<context>
    <name>XKAPIViewWidget</name>
    <message>
        <source>No case assigned.
Drag a case from the Case Panel onto this area,
or use the context menu to assign a case.</source>
        <translation>未分配工况。
请将工况从工况面板拖到此区域，
或通过右键菜单分配工况。</translation>
    </message>
    <message>
        <source>Unable to create a view context. Most likely due to hardware or graphics driver problems

Please contact the application vendor and ask for support.</source>
        <translation>无法创建视图上下文，很可能是硬件或显卡驱动程序的问题。

请联系应用程序供应商寻求支持。</translation>
    </message>
    <message>
        <source>Case already assigned to the view.</source>
        <translation>该工况已分配到此视图。</translation>
    </message>
    <message>
        <source>No case assigned to the view, yet. Cannot superimpose.</source>
        <translation>视图尚未分配工况，无法叠加。</translation>
    </message>
    <message>
        <source>Case already superimposed on the view.</source>
        <translation>该工况已叠加到此视图。</translation>
    </message>
    <message>
        <source>The JRFx case is not valid because it does not define properties.

Please contact the application vendor and ask for support.
</source>
        <translation>该 JRFx 工况未定义属性，因此无效。

请联系应用程序供应商寻求支持。
</translation>
    </message>
    <message>
        <source>The given JRF file is not valid because it does not define properties.

Please contact the application vendor and ask for support.</source>
        <translation>所给 JRF 文件未定义属性，因此无效。

请联系应用程序供应商寻求支持。</translation>
    </message>
    <message>
        <source>Could not assign case &apos;%1&apos; to view.</source>
        <translation>无法将工况 &apos;%1&apos; 分配到视图。</translation>
    </message>
    <message>
        <source>Could not assign case (ID %1) to view.</source>
        <translation>无法将工况 (ID %1) 分配到视图。</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>选择节点</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>选择部件</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>选择单元</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>重置视图</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>显示/隐藏</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Color Legend</source>
        <translation>颜色图例</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>信息框</translation>
    </message>
    <message>
        <source>Assign Case</source>
        <translation>分配工况</translation>
    </message>
    <message>
        <source>Superimpose Case</source>
        <translation>叠加工况</translation>
    </message>
    <message>
        <source>Element: </source>
        <translation>单元: </translation>
    </message>
    <message>
        <source>Node: </source>
        <translation>节点: </translation>
    </message>
    <message>
        <source>For superimposition, hold down
the ALT key while dropping the
case on a view.</source>
        <translation>如需叠加，请按住 ALT 键
再将工况
拖放到视图上。</translation>
    </message>
    <message>
        <source>The case &apos;%1&apos; selects no states to show.</source>
        <translation>工况 &apos;%1&apos; 未选择要显示的状态。</translation>
    </message>
</context>
<context>
    <name>XKAboutBox</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>64-bit</source>
        <translation>64 位</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 位</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Load a JRF(x) file to obtain OpenGL information.</source>
        <translation>请加载 JRF(x) 文件以获取 OpenGL 信息。</translation>
    </message>
</context>
<context>
    <name>XKAboutBox_base</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Graphics powered by Kavrio 3D Visualization API 
Copyright (c) Norlind AS.
Kavrio is a trademark of Norlind AS. All rights reserved.</source>
        <translation>图形由 Kavrio 3D Visualization API 提供 
Copyright (c) Norlind AS.
Kavrio 是 Norlind AS 的商标。保留所有权利。</translation>
    </message>
    <message>
        <source>Phone:   </source>
        <translation>电话:   </translation>
    </message>
    <message>
        <source>Fax:   </source>
        <translation>传真:   </translation>
    </message>
    <message>
        <source>Skype:</source>
        <translation>Skype:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>电子邮件:</translation>
    </message>
    <message>
        <source>Internet:   </source>
        <translation>网站:   </translation>
    </message>
    <message>
        <source>Details...</source>
        <translation>详细信息...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>XKApplication</name>
    <message>
        <source>Unable to open file &apos;%1&apos;
The file does not exist.</source>
        <translation>无法打开文件 &apos;%1&apos;
文件不存在。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file.</source>
        <translation>&apos;%1&apos; 不是普通文件。</translation>
    </message>
    <message>
        <source>Unable to open file &apos;%1&apos;
%2.</source>
        <translation>无法打开文件 &apos;%1&apos;
%2。</translation>
    </message>
    <message>
        <source>Unable to determine interface type for file
&apos;%1&apos;

This application supports JRF Vessa and JRFx Vessa files.</source>
        <translation>无法确定文件的接口类型
&apos;%1&apos;

本应用程序支持 JRF Vessa 和 JRFx Vessa 文件。</translation>
    </message>
    <message>
        <source>Reading JRF 1.x file...</source>
        <translation>正在读取 JRF 1.x 文件...</translation>
    </message>
    <message>
        <source>Invalid JRF file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>JRF 文件格式无效。

如果文件是从 Kavrio Ordal 导出的，请确认 &quot;Format&quot; 设置为 &quot;Vessa&quot;。

如果文件是从其他应用程序导出的，请联系该应用程序的供应商。</translation>
    </message>
    <message>
        <source>The JRF file requires a newer version of this program.

See the About Box and contact the software vendor.</source>
        <translation>该 JRF 文件需要更新版本的本程序。

请查看&quot;关于&quot;对话框并联系软件供应商。</translation>
    </message>
    <message>
        <source>General error while opening the JRF file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>打开 JRF 文件时发生一般错误。

请确认文件在导出或传输过程中没有损坏。

如果问题仍然存在，请联系软件供应商。</translation>
    </message>
    <message>
        <source>Error reading database information from JRFx file. (DB Idx %1)</source>
        <translation>从 JRFx 文件读取数据库信息时出错。(数据库索引 %1)</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any databases. It is either corrupted or simply empty.</source>
        <translation>所提供的 JRFx 文件不包含任何数据库，文件已损坏或为空。</translation>
    </message>
    <message>
        <source>The supplied JRFx file does not contain any cases. It is either corrupted or simply empty.</source>
        <translation>所提供的 JRFx 文件不包含任何工况，文件已损坏或为空。</translation>
    </message>
    <message>
        <source>Error reading case information from JRFx file. (Case Idx %1)</source>
        <translation>从 JRFx 文件读取工况信息时出错。(工况索引 %1)</translation>
    </message>
    <message>
        <source>Error reading case snapshot image. (Case Idx %1)</source>
        <translation>读取工况快照图像时出错。(工况索引 %1)</translation>
    </message>
    <message>
        <source>%1 files (%2)</source>
        <translation>%1 文件 (%2)</translation>
    </message>
    <message>
        <source>Failed to parse JRF Vessa file.</source>
        <translation>解析 JRF Vessa 文件失败。</translation>
    </message>
    <message>
        <source>Unknown error while parsing JRF Vessa file.</source>
        <translation>解析 JRF Vessa 文件时发生未知错误。</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>部件 %1</translation>
    </message>
    <message>
        <source>Reading JRFx file...</source>
        <translation>正在读取 JRFx 文件...</translation>
    </message>
    <message>
        <source>Unable to open JRFx file.</source>
        <translation>无法打开 JRFx 文件。</translation>
    </message>
    <message>
        <source>Checking JRFx encryption status...</source>
        <translation>正在检查 JRFx 加密状态...</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.</source>
        <translation>JRFx 文件 &apos;%1&apos; 已加密。</translation>
    </message>
    <message>
        <source>The JRFx file &apos;%1&apos; is encrypted.

Please enter the password:</source>
        <translation>JRFx 文件 &apos;%1&apos; 已加密。

请输入密码:</translation>
    </message>
    <message>
        <source>JRFx password</source>
        <translation>JRFx 密码</translation>
    </message>
    <message>
        <source>Invalid password.

Please enter the correct password:</source>
        <translation>密码无效。

请输入正确的密码:</translation>
    </message>
    <message>
        <source>Checking JRFx digital signature...</source>
        <translation>正在检查 JRFx 数字签名...</translation>
    </message>
    <message>
        <source>Failed to read digital signature from JRFx file.</source>
        <translation>无法从 JRFx 文件读取数字签名。</translation>
    </message>
    <message>
        <source>The content of file &apos;%1&apos; has changed since it was exported.</source>
        <translation>文件 &apos;%1&apos; 的内容在导出后已被更改。</translation>
    </message>
    <message>
        <source>

Do you want to continue loading this file?
</source>
        <translation>

是否继续加载此文件?
</translation>
    </message>
    <message>
        <source>Digital Signature Check</source>
        <translation>数字签名检查</translation>
    </message>
    <message>
        <source>Reading JRFx viewport configuration...</source>
        <translation>正在读取 JRFx 视口配置...</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;%1&apos; ...</source>
        <translation>正在打开 JRFx 数据库 &apos;%1&apos; ...</translation>
    </message>
    <message>
        <source>Opening JRFx database &apos;</source>
        <translation>正在打开 JRFx 数据库 &apos;</translation>
    </message>
    <message>
        <source>Invalid JRFx file format.

If the file was exported from Kavrio Ordal, please make sure that &quot;Format&quot; is set to &quot;Vessa&quot;.

If the file was exported from other applications, please contact the application vendor.</source>
        <translation>JRFx 文件格式无效。

如果文件是从 Kavrio Ordal 导出的，请确认 &quot;Format&quot; 设置为 &quot;Vessa&quot;。

如果文件是从其他应用程序导出的，请联系该应用程序的供应商。</translation>
    </message>
    <message>
        <source>The JRFx file requires a newer version of this program.

See the About Box for information on how to obtain a new version.</source>
        <translation>该 JRFx 文件需要更新版本的本程序。

如何获取新版本，请参阅&quot;关于&quot;对话框。</translation>
    </message>
    <message>
        <source>General error while opening the JRFx file.

Please make sure the file had not been corrupted during export or file transfer.

Contact the software vendor if the problem persists.</source>
        <translation>打开 JRFx 文件时发生一般错误。

请确认文件在导出或传输过程中没有损坏。

如果问题仍然存在，请联系软件供应商。</translation>
    </message>
    <message>
        <source>The description of case %1 could not be read; the case is shown without it.</source>
        <translation>无法读取工况 %1 的说明；该工况将不带说明显示。</translation>
    </message>
    <message>
        <source>The digital signature of file &apos;%1&apos; could not be checked:
%2</source>
        <translation>无法检查文件 &apos;%1&apos; 的数字签名：
%2</translation>
    </message>
    <message>
        <source>The JRFx file lists more than %1 databases, more than can be opened at once.</source>
        <translation>该 JRFx 文件列出的数据库超过 %1 个，超出了可同时打开的数量。</translation>
    </message>
</context>
<context>
    <name>XKCasePanel</name>
    <message>
        <source>Fringes</source>
        <translation>云图</translation>
    </message>
    <message>
        <source>Iso Contour</source>
        <translation>等值线</translation>
    </message>
    <message>
        <source>Vectors</source>
        <translation>矢量</translation>
    </message>
    <message>
        <source>Num States</source>
        <translation>状态数</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>没有可用信息。</translation>
    </message>
    <message>
        <source>JRFx Case %1</source>
        <translation>JRFx 工况 %1</translation>
    </message>
    <message>
        <source>JRF Case</source>
        <translation>JRF 工况</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>常规信息</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>应用程序</translation>
    </message>
    <message>
        <source>Export Date</source>
        <translation>导出日期</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>数据库</translation>
    </message>
</context>
<context>
    <name>XKCasePanel_base</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Table of Cases</source>
        <translation>工况列表</translation>
    </message>
    <message>
        <source>Show detailed</source>
        <translation>显示详细信息</translation>
    </message>
    <message>
        <source>Case Overview</source>
        <translation>工况概览</translation>
    </message>
    <message>
        <source>Increase text size</source>
        <translation>增大字号</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Decrease text size</source>
        <translation>减小字号</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>XKErrorMessageBox</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy text to clipboard</source>
        <translation>将文本复制到剪贴板</translation>
    </message>
</context>
<context>
    <name>XKFileTypeAssociation</name>
    <message>
        <source>Could not write the desktop entry %1.</source>
        <translation>无法写入桌面项 %1。</translation>
    </message>
    <message>
        <source>Could not make %1 the default for %2 files.</source>
        <translation>无法将 %1 设为 %2 文件的默认程序。</translation>
    </message>
    <message>
        <source>Could not write the icon file %1.</source>
        <translation>无法写入图标文件 %1。</translation>
    </message>
    <message>
        <source>Could not update the file-type databases: %1</source>
        <translation>无法更新文件类型数据库: %1</translation>
    </message>
    <message>
        <source>Could not take back the default of %1 files.</source>
        <translation>无法撤销 %1 文件的默认关联。</translation>
    </message>
    <message>
        <source>The file types could not be associated: out of memory.</source>
        <translation>无法关联文件类型: 内存不足。</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog</name>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Image Export</source>
        <translation>图像导出</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>是否覆盖 %1?
</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>无法将视图渲染为图像。</translation>
    </message>
    <message>
        <source>An error occurred during image export:

%1</source>
        <translation>导出图像时出错:

%1</translation>
    </message>
    <message>
        <source>The views are joined with %1 pixels between them: the image is %2 x %3 pixels.</source>
        <translation>各视图之间以 %1 像素的间隙拼接：图像为 %2 x %3 像素。</translation>
    </message>
</context>
<context>
    <name>XKImageExportDialog_base</name>
    <message>
        <source>Export Image...</source>
        <translation>导出图像...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>px</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>保持纵横比</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Use current</source>
        <translation>使用当前颜色</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Image Format</source>
        <translation>图像格式</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Export active view</source>
        <translation>导出活动视图</translation>
    </message>
    <message>
        <source>Export all views</source>
        <translation>导出所有视图</translation>
    </message>
</context>
<context>
    <name>XKMainWindow</name>
    <message>
        <source>Case Panel</source>
        <translation>工况面板</translation>
    </message>
    <message>
        <source>Settings Panel</source>
        <translation>设置面板</translation>
    </message>
    <message>
        <source>Selection Panel</source>
        <translation>选择面板</translation>
    </message>
    <message>
        <source>Results Panel</source>
        <translation>结果面板</translation>
    </message>
    <message>
        <source>Marlo Panel</source>
        <translation>Marlo 面板</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Could not load file %1</source>
        <translation>无法加载文件 %1</translation>
    </message>
    <message>
        <source>Could not convert image for copy to clipboard.</source>
        <translation>无法转换图像以复制到剪贴板。</translation>
    </message>
    <message>
        <source>Could not access clipboard to save image.</source>
        <translation>无法访问剪贴板以保存图像。</translation>
    </message>
    <message>
        <source>Could not render views to image.</source>
        <translation>无法将视图渲染为图像。</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>打开文件...</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close current file</source>
        <translation>关闭当前文件</translation>
    </message>
    <message>
        <source>Export Image...</source>
        <translation>导出图像...</translation>
    </message>
    <message>
        <source>Export view to image file</source>
        <translation>将视图导出为图像文件</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>All Views</source>
        <translation>所有视图</translation>
    </message>
    <message>
        <source>Copy all views as image to clipboard</source>
        <translation>将所有视图作为图像复制到剪贴板</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Active View</source>
        <translation>活动视图</translation>
    </message>
    <message>
        <source>Copy active view as image to clipboard</source>
        <translation>将活动视图作为图像复制到剪贴板</translation>
    </message>
    <message>
        <source>Ctrl+Alt+C</source>
        <translation>Ctrl+Alt+C</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>首选项...</translation>
    </message>
    <message>
        <source>Open preferences dialog</source>
        <translation>打开首选项对话框</translation>
    </message>
    <message>
        <source>Show Marlo Report...</source>
        <translation>显示 Marlo 报告...</translation>
    </message>
    <message>
        <source>Show Marlo report in external browser</source>
        <translation>在外部浏览器中显示 Marlo 报告</translation>
    </message>
    <message>
        <source>Export Marlo Report...</source>
        <translation>导出 Marlo 报告...</translation>
    </message>
    <message>
        <source>Export Marlo report files to directory</source>
        <translation>将 Marlo 报告文件导出到文件夹</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Alt+F4</source>
        <translation>Alt+F4</translation>
    </message>
    <message>
        <source>Info Box</source>
        <translation>信息框</translation>
    </message>
    <message>
        <source>Toggle info box</source>
        <translation>显示/隐藏信息框</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Toggle case name and state info</source>
        <translation>显示/隐藏工况名称和状态信息</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>图例</translation>
    </message>
    <message>
        <source>Toggle fringe legend</source>
        <translation>显示/隐藏云图图例</translation>
    </message>
    <message>
        <source>Navigation Cube</source>
        <translation>导航立方体</translation>
    </message>
    <message>
        <source>Toggle navigation cube</source>
        <translation>显示/隐藏导航立方体</translation>
    </message>
    <message>
        <source>Drop Shadow</source>
        <translation>投影阴影</translation>
    </message>
    <message>
        <source>Toggle drop shadow</source>
        <translation>显示/隐藏投影阴影</translation>
    </message>
    <message>
        <source>Set White Background</source>
        <translation>白色背景</translation>
    </message>
    <message>
        <source>Set white background</source>
        <translation>将背景设为白色</translation>
    </message>
    <message>
        <source>Show Filled Contours</source>
        <translation>显示填充云图</translation>
    </message>
    <message>
        <source>Toggle filled contours</source>
        <translation>显示/隐藏填充云图</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>重置视图</translation>
    </message>
    <message>
        <source>Reset the view</source>
        <translation>重置视图</translation>
    </message>
    <message>
        <source>Frame Model</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>Show whole model</source>
        <translation>显示整个模型</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Rubber Band Zoom</source>
        <translation>框选缩放</translation>
    </message>
    <message>
        <source>Zoom into specified frame</source>
        <translation>缩放到指定矩形区域</translation>
    </message>
    <message>
        <source>One Viewport</source>
        <translation>单视口</translation>
    </message>
    <message>
        <source>Show one viewport only</source>
        <translation>只显示一个视口</translation>
    </message>
    <message>
        <source>Two Viewports</source>
        <translation>双视口</translation>
    </message>
    <message>
        <source>Show two viewports, one left and one right</source>
        <translation>显示两个视口，左右排列</translation>
    </message>
    <message>
        <source>Show two viewports, one top and one bottom</source>
        <translation>显示两个视口，上下排列</translation>
    </message>
    <message>
        <source>Three Viewports</source>
        <translation>三视口</translation>
    </message>
    <message>
        <source>Show three viewports, one left and two right</source>
        <translation>显示三个视口，左一右二</translation>
    </message>
    <message>
        <source>Show three viewports, one top and two bottom</source>
        <translation>显示三个视口，上一下二</translation>
    </message>
    <message>
        <source>Four Viewports</source>
        <translation>四视口</translation>
    </message>
    <message>
        <source>Show four viewports</source>
        <translation>显示四个视口</translation>
    </message>
    <message>
        <source>Perspective Projection</source>
        <translation>透视投影</translation>
    </message>
    <message>
        <source>Set perspective or orthogonal projection</source>
        <translation>设置透视投影或正交投影</translation>
    </message>
    <message>
        <source>Move As Outline</source>
        <translation>移动时显示轮廓</translation>
    </message>
    <message>
        <source>Toggle moving of model as outline</source>
        <translation>切换移动时是否以轮廓显示模型</translation>
    </message>
    <message>
        <source>Synchronous Navigation</source>
        <translation>同步导航</translation>
    </message>
    <message>
        <source>Synchronize navigation for all viewports</source>
        <translation>同步所有视口的导航</translation>
    </message>
    <message>
        <source>Automatic Rotation Point</source>
        <translation>自动旋转中心</translation>
    </message>
    <message>
        <source>Toggle automatic setting of rotation point</source>
        <translation>切换旋转中心的自动设置</translation>
    </message>
    <message>
        <source>Set Rotation Point</source>
        <translation>设置旋转中心</translation>
    </message>
    <message>
        <source>Set rotation point manually</source>
        <translation>手动设置旋转中心</translation>
    </message>
    <message>
        <source>Zoom Navigation</source>
        <translation>缩放导航</translation>
    </message>
    <message>
        <source>Choose zoom navigation</source>
        <translation>选择缩放导航</translation>
    </message>
    <message>
        <source>Walk Navigation</source>
        <translation>漫游导航</translation>
    </message>
    <message>
        <source>Choose walk navigation to go inside the model</source>
        <translation>选择漫游导航以进入模型内部</translation>
    </message>
    <message>
        <source>Spin Model</source>
        <translation>自动旋转模型</translation>
    </message>
    <message>
        <source>Toggle spin rotation of model</source>
        <translation>切换模型的自动旋转</translation>
    </message>
    <message>
        <source>+ X-Axis</source>
        <translation>+ X 轴</translation>
    </message>
    <message>
        <source>View from positive X axis</source>
        <translation>从 X 轴正向观察</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>- X-Axis</source>
        <translation>- X 轴</translation>
    </message>
    <message>
        <source>View from negative X axis</source>
        <translation>从 X 轴负向观察</translation>
    </message>
    <message>
        <source>Shift+X</source>
        <translation>Shift+X</translation>
    </message>
    <message>
        <source>+ Y-Axis</source>
        <translation>+ Y 轴</translation>
    </message>
    <message>
        <source>View from positive Y axis</source>
        <translation>从 Y 轴正向观察</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>- Y-Axis</source>
        <translation>- Y 轴</translation>
    </message>
    <message>
        <source>View from negative Y axis</source>
        <translation>从 Y 轴负向观察</translation>
    </message>
    <message>
        <source>Shift+Y</source>
        <translation>Shift+Y</translation>
    </message>
    <message>
        <source>+ Z-Axis</source>
        <translation>+ Z 轴</translation>
    </message>
    <message>
        <source>View from positive Z axis</source>
        <translation>从 Z 轴正向观察</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>- Z-Axis</source>
        <translation>- Z 轴</translation>
    </message>
    <message>
        <source>View from negative Z axis</source>
        <translation>从 Z 轴负向观察</translation>
    </message>
    <message>
        <source>Shift+Z</source>
        <translation>Shift+Z</translation>
    </message>
    <message>
        <source>Select Part</source>
        <translation>选择部件</translation>
    </message>
    <message>
        <source>Select a part and show details in the selection panel</source>
        <translation>选择部件并在选择面板中显示详细信息</translation>
    </message>
    <message>
        <source>Select Element</source>
        <translation>选择单元</translation>
    </message>
    <message>
        <source>Select an element and show details in the selection panel</source>
        <translation>选择单元并在选择面板中显示详细信息</translation>
    </message>
    <message>
        <source>Select Node</source>
        <translation>选择节点</translation>
    </message>
    <message>
        <source>Select a node and show details in the selection panel</source>
        <translation>选择节点并在选择面板中显示详细信息</translation>
    </message>
    <message>
        <source>Measure Distance</source>
        <translation>测量距离</translation>
    </message>
    <message>
        <source>Measure distance between two points on the model</source>
        <translation>测量模型上两点之间的距离</translation>
    </message>
    <message>
        <source>Delete Distance Measurement</source>
        <translation>删除距离测量</translation>
    </message>
    <message>
        <source>Delete current distance measurement</source>
        <translation>删除当前距离测量</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Toggle full screen viewing mode (F11)</source>
        <translation>切换全屏显示模式 (F11)</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Play Backward</source>
        <translation>倒放</translation>
    </message>
    <message>
        <source>Play animation backward</source>
        <translation>倒放动画</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>后退一步</translation>
    </message>
    <message>
        <source>Go one animation step backward</source>
        <translation>动画后退一步</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Pause animation</source>
        <translation>暂停动画</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>前进一步</translation>
    </message>
    <message>
        <source>Go one animation step forward</source>
        <translation>动画前进一步</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Play animation forward</source>
        <translation>正向播放动画</translation>
    </message>
    <message>
        <source>Setup multi case animation</source>
        <translation>设置多工况动画</translation>
    </message>
    <message>
        <source>Setup a multi case animation looping over all cases and their individual animations.</source>
        <translation>设置多工况动画，循环播放所有工况及其各自的动画。</translation>
    </message>
    <message>
        <source>Next Case</source>
        <translation>下一个工况</translation>
    </message>
    <message>
        <source>Load next case in file into the active view</source>
        <translation>将文件中的下一个工况加载到活动视图</translation>
    </message>
    <message>
        <source>Previous Case</source>
        <translation>上一个工况</translation>
    </message>
    <message>
        <source>Load previous case in file into the active view</source>
        <translation>将文件中的上一个工况加载到活动视图</translation>
    </message>
    <message>
        <source>Load a case into the active view</source>
        <translation>将工况加载到活动视图</translation>
    </message>
    <message>
        <source>Show the case panel</source>
        <translation>显示工况面板</translation>
    </message>
    <message>
        <source>Show the selection panel</source>
        <translation>显示选择面板</translation>
    </message>
    <message>
        <source>Show the panel for part and element set settings</source>
        <translation>显示部件和单元集设置面板</translation>
    </message>
    <message>
        <source>Show the panel for result selection and result settings</source>
        <translation>显示结果选择与结果设置面板</translation>
    </message>
    <message>
        <source>Show the panel for defining viewpoints in Marlo reports</source>
        <translation>显示用于定义 Marlo 报告视点的面板</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>帮助目录</translation>
    </message>
    <message>
        <source>Show help contents</source>
        <translation>显示帮助目录</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Show application and vendor information</source>
        <translation>显示应用程序和供应商信息</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Animation</source>
        <translation>动画(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Case</source>
        <translation>工况(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Panels</source>
        <translation>面板(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Marlo Report</source>
        <translation>Marlo 报告</translation>
    </message>
    <message>
        <source>Navigation Mode</source>
        <translation>导航模式</translation>
    </message>
    <message>
        <source>View From</source>
        <translation>观察方向</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Viewports</source>
        <translation>视口</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>动画</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>工况</translation>
    </message>
    <message>
        <source>Panels</source>
        <translation>面板</translation>
    </message>
    <message>
        <source>Setting up multi case animation...</source>
        <translation>正在设置多工况动画...</translation>
    </message>
    <message>
        <source>Unable to find Marlo report in file.
Please contact the application vendor if the problem persists.</source>
        <translation>在文件中找不到 Marlo 报告。
如果问题仍然存在，请联系应用程序供应商。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Could not create a temporary directory.</source>
        <translation>无法在浏览器中显示 MARLO 报告。
无法创建临时文件夹。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Failed writing files to temporary directory.</source>
        <translation>无法在浏览器中显示 MARLO 报告。
向临时文件夹写入文件失败。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
Environment variable &apos;marlo_browser&apos; undefined and
the shell failed to execute.</source>
        <translation>无法在浏览器中显示 MARLO 报告。
未定义环境变量 &apos;marlo_browser&apos;，并且
通过 shell 执行失败。</translation>
    </message>
    <message>
        <source>Could not show MARLO report in browser.
%1 failed to execute.
Error code: %2</source>
        <translation>无法在浏览器中显示 MARLO 报告。
%1 执行失败。
错误代码: %2</translation>
    </message>
    <message>
        <source>Export Marlo report to directory</source>
        <translation>将 Marlo 报告导出到文件夹</translation>
    </message>
    <message>
        <source>Could not write the report file %1.
%2</source>
        <translation>无法写入报告文件 %1。
%2</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel</name>
    <message>
        <source>Unable to open Marlo viewpoints file
&apos;%1&apos;
for writing.</source>
        <translation>Marlo 视点文件
&apos;%1&apos;
无法以写入方式打开。</translation>
    </message>
    <message>
        <source>Error while creating snapshot for viewpoint.</source>
        <translation>创建视点快照时出错。</translation>
    </message>
    <message>
        <source>New viewpoint</source>
        <translation>新视点</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
for Marlo viewpoints not defined.</source>
        <translation>Marlo 视点的文件夹 KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
未定义。</translation>
    </message>
    <message>
        <source>Directory KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
for Marlo viewpoints does not exist.</source>
        <translation>Marlo 视点的文件夹 KAVPRIM_MARLO_VIEWPOINTS_EXPORT_DIR
&apos;%1&apos;
不存在。</translation>
    </message>
</context>
<context>
    <name>XKMarloViewpointsPanel_base</name>
    <message>
        <source>Marlo viewpoints</source>
        <translation>Marlo 视点</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Viewpoints</source>
        <translation>视点</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underlined</source>
        <translation>下划线</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog</name>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>JRF(x) file type association.</source>
        <translation>JRF(x) 文件类型关联。</translation>
    </message>
    <message>
        <source>This program will be associated with .jrf and .jrfx files,
overwriting previous program associations for these file types.

Do you want to continue?</source>
        <translation>本程序将与 .jrf 和 .jrfx 文件关联，
并覆盖这些文件类型原有的程序关联。

是否继续?</translation>
    </message>
    <message>
        <source>The file types could not be associated:</source>
        <translation>无法关联文件类型:</translation>
    </message>
    <message>
        <source>The file types could not be unassociated:</source>
        <translation>无法取消文件类型关联:</translation>
    </message>
</context>
<context>
    <name>XKPreferencesDialog_base</name>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Application Settings</source>
        <translation>应用程序设置</translation>
    </message>
    <message>
        <source>JRF(x) files</source>
        <translation>JRF(x) 文件</translation>
    </message>
    <message>
        <source>Associate</source>
        <translation>关联</translation>
    </message>
    <message>
        <source>Unassociate</source>
        <translation>取消关联</translation>
    </message>
    <message>
        <source>Navigation profile</source>
        <translation>导航配置</translation>
    </message>
    <message>
        <source>Toolbar icon size</source>
        <translation>工具栏图标大小</translation>
    </message>
    <message>
        <source>Default (24x24 pixels)</source>
        <translation>默认 (24x24 像素)</translation>
    </message>
    <message>
        <source>Small (16x16 pixels)</source>
        <translation>小 (16x16 像素)</translation>
    </message>
    <message>
        <source>Rendering Settings</source>
        <translation>渲染设置</translation>
    </message>
    <message>
        <source>Fast single frame drawing</source>
        <translation>单帧快速绘制</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Use flipbook animation</source>
        <translation>使用翻页动画</translation>
    </message>
    <message>
        <source>Maximum animation FPS</source>
        <translation>动画最大帧率 (FPS)</translation>
    </message>
    <message>
        <source>Use software OpenGL</source>
        <translation>使用软件 OpenGL</translation>
    </message>
    <message>
        <source>Keep data in memory for fast switching between cases. Disable this if you are low on main memory.</source>
        <translation>将数据保留在内存中，以便在工况之间快速切换。内存不足时请关闭此选项。</translation>
    </message>
    <message>
        <source>Keep data in memory</source>
        <translation>将数据保留在内存中</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel</name>
    <message>
        <source>Normal</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Normal reverted</source>
        <translation>标准 (反转)</translation>
    </message>
    <message>
        <source>Black to white</source>
        <translation>黑到白</translation>
    </message>
    <message>
        <source>White to black</source>
        <translation>白到黑</translation>
    </message>
    <message>
        <source>Blue to red</source>
        <translation>蓝到红</translation>
    </message>
    <message>
        <source>Red to blue</source>
        <translation>红到蓝</translation>
    </message>
    <message>
        <source>Blue to green</source>
        <translation>蓝到绿</translation>
    </message>
    <message>
        <source>Yellow to red</source>
        <translation>黄到红</translation>
    </message>
    <message>
        <source>Metal casting</source>
        <translation>金属铸造</translation>
    </message>
    <message>
        <source>Green to red</source>
        <translation>绿到红</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Scalars</source>
        <translation>标量</translation>
    </message>
</context>
<context>
    <name>XKResultsPanel_base</name>
    <message>
        <source>Results Panel</source>
        <translation>结果面板</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>活动工况</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Define the legend&apos;s value range</source>
        <translation>定义图例的数值范围</translation>
    </message>
    <message>
        <source>Automatic range settings</source>
        <translation>自动范围设置</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Disabling auto apply improves usability with large datasets</source>
        <translation>关闭自动应用可改善大数据集下的操作体验</translation>
    </message>
    <message>
        <source>Auto apply</source>
        <translation>自动应用</translation>
    </message>
    <message>
        <source>Legend settings</source>
        <translation>图例设置</translation>
    </message>
    <message>
        <source>Coloring:</source>
        <translation>着色:</translation>
    </message>
    <message>
        <source>Select a color scale</source>
        <translation>选择色标</translation>
    </message>
    <message>
        <source>Use leveled color scale</source>
        <translation>使用分级色标</translation>
    </message>
    <message>
        <source>Leveled</source>
        <translation>分级</translation>
    </message>
    <message>
        <source>Define the number of levels in the color scale (1 to 100)</source>
        <translation>定义色标的级数 (1 到 100)</translation>
    </message>
    <message>
        <source> Levels</source>
        <translation> 级</translation>
    </message>
    <message>
        <source>Use continuous color scale</source>
        <translation>使用连续色标</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>连续</translation>
    </message>
    <message>
        <source>Use logarithmic scaling of the color legend instead of linear scaling</source>
        <translation>颜色图例使用对数刻度而非线性刻度</translation>
    </message>
    <message>
        <source>Logarithmic scaling</source>
        <translation>对数刻度</translation>
    </message>
    <message>
        <source>Out of range as undefined</source>
        <translation>超出范围视为未定义</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel</name>
    <message>
        <source>No part selected.</source>
        <translation>未选择部件。</translation>
    </message>
    <message>
        <source>No element selected.</source>
        <translation>未选择单元。</translation>
    </message>
    <message>
        <source>No node selected.</source>
        <translation>未选择节点。</translation>
    </message>
</context>
<context>
    <name>XKSelectionPanel_base</name>
    <message>
        <source>Selection Panel</source>
        <translation>选择面板</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>活动工况</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>部件</translation>
    </message>
    <message>
        <source>Part information</source>
        <translation>部件信息</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>单元</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Node information</source>
        <translation>节点信息</translation>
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
        <translation>标签页在顶部</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel</name>
    <message>
        <source>All parts</source>
        <translation>所有部件</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>所有单元集</translation>
    </message>
    <message>
        <source>Error while updating element set visibility for &apos;%s&apos;.</source>
        <translation>更新单元集 &apos;%s&apos; 的可见性时出错。</translation>
    </message>
    <message>
        <source>Error while updating element set visibility.</source>
        <translation>更新单元集可见性时出错。</translation>
    </message>
    <message>
        <source>Error while changing element set draw style.</source>
        <translation>更改单元集显示样式时出错。</translation>
    </message>
</context>
<context>
    <name>XKSettingsPanel_base</name>
    <message>
        <source>Settings Panel</source>
        <translation>设置面板</translation>
    </message>
    <message>
        <source>Active Case</source>
        <translation>活动工况</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>部件</translation>
    </message>
    <message>
        <source>Right click in empty area to clear part selection.</source>
        <translation>在空白处右键单击可清除部件选择。</translation>
    </message>
    <message>
        <source>Table of Parts</source>
        <translation>部件列表</translation>
    </message>
    <message>
        <source>Draw Style</source>
        <translation>显示样式</translation>
    </message>
    <message>
        <source>Part visibility</source>
        <translation>部件可见性</translation>
    </message>
    <message>
        <source>Draw as lines</source>
        <translation>以线条显示</translation>
    </message>
    <message>
        <source>Draw as filled surface</source>
        <translation>以填充曲面显示</translation>
    </message>
    <message>
        <source>Draw as points</source>
        <translation>以点显示</translation>
    </message>
    <message>
        <source>Show mesh lines on surface</source>
        <translation>在曲面上显示网格线</translation>
    </message>
    <message>
        <source>Draw as outlines</source>
        <translation>以轮廓线显示</translation>
    </message>
    <message>
        <source>Show outlines on surface</source>
        <translation>在曲面上显示轮廓线</translation>
    </message>
    <message>
        <source>Draw as lines, with hidden lines removed</source>
        <translation>以线条显示并消除隐藏线</translation>
    </message>
    <message>
        <source>Show draw style interface only on demand as a context menu</source>
        <translation>仅在需要时以右键菜单显示样式选项</translation>
    </message>
    <message>
        <source>As contex menu</source>
        <translation>作为右键菜单</translation>
    </message>
    <message>
        <source>Choose parts and modify the draw style.</source>
        <translation>选择部件并修改其显示样式。</translation>
    </message>
    <message>
        <source>Element Sets</source>
        <translation>单元集</translation>
    </message>
    <message>
        <source>Modification of element set visibility</source>
        <translation>修改单元集可见性</translation>
    </message>
    <message>
        <source>Show all element sets</source>
        <translation>显示所有单元集</translation>
    </message>
    <message>
        <source>Show visible element sets only</source>
        <translation>仅显示可见的单元集</translation>
    </message>
    <message>
        <source>Show visible</source>
        <translation>显示可见项</translation>
    </message>
    <message>
        <source>Show invisible sets only</source>
        <translation>仅显示不可见的单元集</translation>
    </message>
    <message>
        <source>Show invisible</source>
        <translation>显示不可见项</translation>
    </message>
    <message>
        <source>Use checkboxes or context menu to modify the visibility of element sets.</source>
        <translation>使用复选框或右键菜单修改单元集的可见性。</translation>
    </message>
    <message>
        <source>Table of Element Sets</source>
        <translation>单元集列表</translation>
    </message>
    <message>
        <source>Choose element sets and modify the visibility.</source>
        <translation>选择单元集并修改其可见性。</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Displacement scaling factor</source>
        <translation>位移放大系数</translation>
    </message>
    <message>
        <source>Tabs on top</source>
        <translation>标签页在顶部</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
</context>
<context>
    <name>XKStatusBar</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>XKSystemDetailsDialog</name>
    <message>
        <source>N/A</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>已禁用</translation>
    </message>
    <message>
        <source>Enabled (ICD)</source>
        <translation>已启用 (ICD)</translation>
    </message>
    <message>
        <source>Partially (MCD)</source>
        <translation>部分 (MCD)</translation>
    </message>
    <message>
        <source>OS Version: N/A</source>
        <translation>操作系统版本: 不可用</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier N/A</source>
        <translation>CPU 厂商标识 不可用</translation>
    </message>
    <message>
        <source>CPU Name: N/A</source>
        <translation>CPU 名称: 不可用</translation>
    </message>
    <message>
        <source>CPU Identifier: N/A</source>
        <translation>CPU 标识: 不可用</translation>
    </message>
    <message>
        <source>Physical Memory: N/A</source>
        <translation>物理内存: 不可用</translation>
    </message>
    <message>
        <source>Main Software Version: N/A</source>
        <translation>主软件版本: 不可用</translation>
    </message>
    <message>
        <source>Kavrio API Version: N/A</source>
        <translation>Kavrio API 版本: 不可用</translation>
    </message>
    <message>
        <source>Qt Version: N/A</source>
        <translation>Qt 版本: 不可用</translation>
    </message>
    <message>
        <source>libzip Version: N/A</source>
        <translation>libzip 版本: 不可用</translation>
    </message>
    <message>
        <source>TinyXML Version: N/A</source>
        <translation>TinyXML 版本: 不可用</translation>
    </message>
    <message>
        <source>Custom Version Info: N/A</source>
        <translation>自定义版本信息: 不可用</translation>
    </message>
    <message>
        <source>Vendor: N/A</source>
        <translation>厂商: 不可用</translation>
    </message>
    <message>
        <source>Renderer: N/A</source>
        <translation>渲染器: 不可用</translation>
    </message>
    <message>
        <source>GL Version: N/A</source>
        <translation>GL 版本: 不可用</translation>
    </message>
    <message>
        <source>GLU Version: N/A</source>
        <translation>GLU 版本: 不可用</translation>
    </message>
    <message>
        <source>Acceleration: N/A</source>
        <translation>加速: 不可用</translation>
    </message>
    <message>
        <source>Double Buffering: N/A</source>
        <translation>双缓冲: 不可用</translation>
    </message>
    <message>
        <source>Stereo View: N/A</source>
        <translation>立体视图: 不可用</translation>
    </message>
    <message>
        <source>Color Depth: N/A</source>
        <translation>颜色深度: 不可用</translation>
    </message>
    <message>
        <source>Depth Buffer Size: N/A</source>
        <translation>深度缓冲区大小: 不可用</translation>
    </message>
    <message>
        <source>Stencil Buffer Size: N/A</source>
        <translation>模板缓冲区大小: 不可用</translation>
    </message>
    <message>
        <source>Color Buffer (RGBA): N/A</source>
        <translation>颜色缓冲区 (RGBA): 不可用</translation>
    </message>
    <message>
        <source>Accumulation Buffer (RGBA): N/A</source>
        <translation>累积缓冲区 (RGBA): 不可用</translation>
    </message>
    <message>
        <source>Offscreen Rendering: N/A</source>
        <translation>离屏渲染: 不可用</translation>
    </message>
    <message>
        <source>Auxiliary Buffers: N/A</source>
        <translation>辅助缓冲区: 不可用</translation>
    </message>
    <message>
        <source>No Available Extensions</source>
        <translation>没有可用的扩展</translation>
    </message>
    <message>
        <source>Could not access clipboard.</source>
        <translation>无法访问剪贴板。</translation>
    </message>
    <message>
        <source>Save Information to File</source>
        <translation>将信息保存到文件</translation>
    </message>
    <message>
        <source>Do you want to overwrite %1?
</source>
        <translation>是否覆盖 %1?
</translation>
    </message>
    <message>
        <source>The report could not be saved to %1.</source>
        <translation>无法将报告保存到 %1。</translation>
    </message>
</context>
<context>
    <name>XKSystemDetailsDialog_base</name>
    <message>
        <source>System Details</source>
        <translation>系统详细信息</translation>
    </message>
    <message>
        <source>Use the check box to show or hide system details.</source>
        <translation>使用复选框显示或隐藏系统详细信息。</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>OS version:</source>
        <translation>操作系统版本:</translation>
    </message>
    <message>
        <source>OS Version</source>
        <translation>操作系统版本</translation>
    </message>
    <message>
        <source>CPU vendor identifier:</source>
        <translation>CPU 厂商标识:</translation>
    </message>
    <message>
        <source>CPU Vendor Identifier</source>
        <translation>CPU 厂商标识</translation>
    </message>
    <message>
        <source>CPU name:</source>
        <translation>CPU 名称:</translation>
    </message>
    <message>
        <source>CPU Name</source>
        <translation>CPU 名称</translation>
    </message>
    <message>
        <source>CPU identifier:</source>
        <translation>CPU 标识:</translation>
    </message>
    <message>
        <source>CPU Identifier</source>
        <translation>CPU 标识</translation>
    </message>
    <message>
        <source>Physical memory:</source>
        <translation>物理内存:</translation>
    </message>
    <message>
        <source>? MB</source>
        <translation>? MB</translation>
    </message>
    <message>
        <source>Use the check box to show or hide software details.</source>
        <translation>使用复选框显示或隐藏软件详细信息。</translation>
    </message>
    <message>
        <source>Software Modules</source>
        <translation>软件模块</translation>
    </message>
    <message>
        <source>Main software version:</source>
        <translation>主软件版本:</translation>
    </message>
    <message>
        <source>Main Software Version</source>
        <translation>主软件版本</translation>
    </message>
    <message>
        <source>Kavrio API version:</source>
        <translation>Kavrio API 版本:</translation>
    </message>
    <message>
        <source>Kavrio API Version</source>
        <translation>Kavrio API 版本</translation>
    </message>
    <message>
        <source>Qt version:</source>
        <translation>Qt 版本:</translation>
    </message>
    <message>
        <source>Qt Version</source>
        <translation>Qt 版本</translation>
    </message>
    <message>
        <source>libzip version:</source>
        <translation>libzip 版本:</translation>
    </message>
    <message>
        <source>libzip Version</source>
        <translation>libzip 版本</translation>
    </message>
    <message>
        <source>TinyXML version:</source>
        <translation>TinyXML 版本:</translation>
    </message>
    <message>
        <source>TinyXML Version</source>
        <translation>TinyXML 版本</translation>
    </message>
    <message>
        <source>Use the check box to show or hide OpenGL driver details.</source>
        <translation>使用复选框显示或隐藏 OpenGL 驱动程序详细信息。</translation>
    </message>
    <message>
        <source>OpenGL Driver</source>
        <translation>OpenGL 驱动程序</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>厂商:</translation>
    </message>
    <message>
        <source>Vendor Text</source>
        <translation>厂商</translation>
    </message>
    <message>
        <source>Renderer:</source>
        <translation>渲染器:</translation>
    </message>
    <message>
        <source>Renderer Text</source>
        <translation>渲染器</translation>
    </message>
    <message>
        <source>GL version:</source>
        <translation>GL 版本:</translation>
    </message>
    <message>
        <source>GL Version Text</source>
        <translation>GL 版本</translation>
    </message>
    <message>
        <source>GLU version:</source>
        <translation>GLU 版本:</translation>
    </message>
    <message>
        <source>GLU Version Text</source>
        <translation>GLU 版本</translation>
    </message>
    <message>
        <source>OpenGL Display Mode for Active View</source>
        <translation>活动视图的 OpenGL 显示模式</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>加速:</translation>
    </message>
    <message>
        <source>Acceleration Text</source>
        <translation>加速</translation>
    </message>
    <message>
        <source>Double buffering:</source>
        <translation>双缓冲:</translation>
    </message>
    <message>
        <source>Double Buffering Text</source>
        <translation>双缓冲</translation>
    </message>
    <message>
        <source>Stereo view:</source>
        <translation>立体视图:</translation>
    </message>
    <message>
        <source>Stereo View Text</source>
        <translation>立体视图</translation>
    </message>
    <message>
        <source>Color depth:</source>
        <translation>颜色深度:</translation>
    </message>
    <message>
        <source>Color Depth Text</source>
        <translation>颜色深度</translation>
    </message>
    <message>
        <source>Depth buffer size:</source>
        <translation>深度缓冲区大小:</translation>
    </message>
    <message>
        <source>Depth Buffer Size Text</source>
        <translation>深度缓冲区大小</translation>
    </message>
    <message>
        <source>Stencil buffer size:</source>
        <translation>模板缓冲区大小:</translation>
    </message>
    <message>
        <source>Stencil Buffer Size Text</source>
        <translation>模板缓冲区大小</translation>
    </message>
    <message>
        <source>Color buffer:</source>
        <translation>颜色缓冲区:</translation>
    </message>
    <message>
        <source>RGBA Text</source>
        <translation>RGBA</translation>
    </message>
    <message>
        <source>Accumulation buffer:</source>
        <translation>累积缓冲区:</translation>
    </message>
    <message>
        <source>Accum RGBA Text</source>
        <translation>累积 RGBA</translation>
    </message>
    <message>
        <source>Offscreen rendering:</source>
        <translation>离屏渲染:</translation>
    </message>
    <message>
        <source>Offscreen Rendering</source>
        <translation>离屏渲染</translation>
    </message>
    <message>
        <source>Auxiliary buffers:</source>
        <translation>辅助缓冲区:</translation>
    </message>
    <message>
        <source>Aux Buffers</source>
        <translation>辅助缓冲区</translation>
    </message>
    <message>
        <source>Available GL/GLU Extensions</source>
        <translation>可用的 GL/GLU 扩展</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Copy To Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>保存到文件</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>XKTWCases</name>
    <message>
        <source>View %1</source>
        <translation>视图 %1</translation>
    </message>
    <message>
        <source>Assign Case to Active View</source>
        <translation>将工况分配到活动视图</translation>
    </message>
    <message>
        <source>Assign Case to View</source>
        <translation>将工况分配到视图</translation>
    </message>
    <message>
        <source>Superimpose Case on Active View</source>
        <translation>将工况叠加到活动视图</translation>
    </message>
    <message>
        <source>Superimpose Case to View</source>
        <translation>将工况叠加到视图</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHint</name>
    <message>
        <source>This program is protected by copyright law. Copying or distributing it, in whole or in part, without the permission of the rights holder is prohibited and may be prosecuted.</source>
        <translation>本程序受版权法保护。未经权利人许可，禁止复制或分发本程序的全部或部分内容，违者可能被追究责任。</translation>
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
        <translation>电话号码</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>传真号码</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>即时通讯账号</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintBrondex</name>
    <message>
        <source>Copyright (c) Brondex. All rights reserved.</source>
        <translation>Copyright (c) Brondex. 保留所有权利。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintHVQ</name>
    <message>
        <source>Pavon Mirgol Viewer is an add-on to the Mirgol product of HVQS.</source>
        <translation>Pavon Mirgol Viewer 是 HVQS 公司 Mirgol 产品的附加组件。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintKivu</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS. All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS. 保留所有权利。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintNorlind</name>
    <message>
        <source>Copyright (c) 2004-2024 Norlind AS.
All rights reserved.</source>
        <translation>Copyright (c) 2004-2024 Norlind AS.
保留所有权利。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintOlvan</name>
    <message>
        <source>Rights notice</source>
        <translation>权利声明</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>电话号码</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>传真号码</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>即时通讯账号</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintTalvo</name>
    <message>
        <source>Copyright (c) Talvo. All rights reserved.</source>
        <translation>Copyright (c) Talvo. 保留所有权利。</translation>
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
        <translation>版本 2024.06</translation>
    </message>
    <message>
        <source>Copyright (c) TorMel Corporation. All rights reserved.</source>
        <translation>Copyright (c) TorMel Corporation. 保留所有权利。</translation>
    </message>
</context>
<context>
    <name>XKUIMediaHintUlmar</name>
    <message>
        <source>Rights notice</source>
        <translation>权利声明</translation>
    </message>
    <message>
        <source>Telephone number</source>
        <translation>电话号码</translation>
    </message>
    <message>
        <source>Fax number</source>
        <translation>传真号码</translation>
    </message>
    <message>
        <source>Messenger account</source>
        <translation>即时通讯账号</translation>
    </message>
</context>
<context>
    <name>XKViewCase</name>
    <message>
        <source>Coord.</source>
        <translation>坐标</translation>
    </message>
    <message>
        <source>Scalar</source>
        <translation>标量</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>矢量</translation>
    </message>
    <message>
        <source>Unknown feature part.</source>
        <translation>未知的特征部件。</translation>
    </message>
    <message>
        <source>Source Part</source>
        <translation>源部件</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Frame&lt;/p&gt;</source>
        <translation>&lt;p&gt;无帧&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>部件</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Iso surface</source>
        <translation>等值面</translation>
    </message>
    <message>
        <source>Iso Scalar</source>
        <translation>等值面标量</translation>
    </message>
    <message>
        <source>Iso Value</source>
        <translation>等值</translation>
    </message>
    <message>
        <source>Cut plane</source>
        <translation>剖切平面</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>法向</translation>
    </message>
    <message>
        <source>Cut surface</source>
        <translation>剖切面</translation>
    </message>
    <message>
        <source>computed on grid</source>
        <translation>在网格上计算</translation>
    </message>
    <message>
        <source>Contour Lines</source>
        <translation>等值线</translation>
    </message>
    <message>
        <source>Referenced Results</source>
        <translation>引用的结果</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Source Element</source>
        <translation>源单元</translation>
    </message>
    <message>
        <source>Point on </source>
        <translation>点位于 </translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>坐标</translation>
    </message>
    <message>
        <source>Polygon on </source>
        <translation>多边形位于 </translation>
    </message>
    <message>
        <source>Polygon Nodes</source>
        <translation>多边形节点</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>索引</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>未定义</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>显示详细信息</translation>
    </message>
    <message>
        <source>Hide details</source>
        <translation>隐藏详细信息</translation>
    </message>
    <message>
        <source>of</source>
        <translation>/</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>单元</translation>
    </message>
    <message>
        <source>No information available.</source>
        <translation>没有可用信息。</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part ID&lt;/p&gt;</source>
        <translation>&lt;p&gt;无部件 ID&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;无部件&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Part&lt;/p&gt;</source>
        <translation>&lt;p&gt;无有限元部件&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Model&lt;/p&gt;</source>
        <translation>&lt;p&gt;无有限元模型&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>多种</translation>
    </message>
    <message>
        <source>Part Description</source>
        <translation>部件说明</translation>
    </message>
    <message>
        <source>Num Elements</source>
        <translation>单元数</translation>
    </message>
    <message>
        <source>Num Nodes</source>
        <translation>节点数</translation>
    </message>
    <message>
        <source>Element Type</source>
        <translation>单元类型</translation>
    </message>
    <message>
        <source>Num Polygons</source>
        <translation>多边形数</translation>
    </message>
    <message>
        <source>Num Connects</source>
        <translation>连接数</translation>
    </message>
    <message>
        <source>Num Element Nodes</source>
        <translation>单元节点数</translation>
    </message>
    <message>
        <source>Part Index</source>
        <translation>部件索引</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>No nodal result</source>
        <translation>无节点结果</translation>
    </message>
    <message>
        <source>Connectivity for Node</source>
        <translation>节点连接关系</translation>
    </message>
    <message>
        <source>Local Index</source>
        <translation>局部索引</translation>
    </message>
    <message>
        <source>&lt;p&gt;No FEM Elements&lt;/p&gt;</source>
        <translation>&lt;p&gt;无有限元单元&lt;/p&gt;</translation>
    </message>
    <message>
        <source>node</source>
        <translation>个节点</translation>
    </message>
    <message>
        <source>nodes</source>
        <translation>个节点</translation>
    </message>
    <message>
        <source>face</source>
        <translation>个面</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>个面</translation>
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
        <translation>相邻单元</translation>
    </message>
    <message>
        <source>surface</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Element Nodes</source>
        <translation>单元节点</translation>
    </message>
    <message>
        <source>Node ID</source>
        <translation>节点 ID</translation>
    </message>
</context>
<context>
    <name>XKViewManager</name>
    <message>
        <source>Failed to setup animation on view %1.
</source>
        <translation>无法设置视图 %1 的动画。
</translation>
    </message>
</context>
<context>
    <name>XKViewports</name>
    <message>
        <source>A view widget was unable to create an OpenGL render context, most likely due to hardware or graphics driver problems.

Please contact the application vendor and ask for support.</source>
        <translation>视图无法创建 OpenGL 渲染上下文，很可能是硬件或显卡驱动程序的问题。

请联系应用程序供应商寻求支持。</translation>
    </message>
</context>
</TS>
