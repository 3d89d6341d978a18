#include "BKOQImageExport.h"

#include "BKOError.h"
#include "BKOFile.h"
#include "BKOImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <string>
#include <sys/stat.h>

namespace
{
constexpr const char16_t* kLibraryFormats = u"TIF BMP GIF EPS PPM RGB";

// The writer and the file name an export uses.
struct FormatChoice
{
    BKString fileName;
    // Upper case; the Qt format name when libraryFormat is 0.
    BKString format;
    int libraryFormat = 0;
};

FormatChoice ChooseFormat(const BKString& fileName, const BKString& format)
{
    FormatChoice choice;
    choice.fileName = fileName;
    BKString extension = BKString::GetExtension(fileName);
    extension.MakeLower();
    BKString f = format;
    f.MakeLower();
    if (extension.IsEmpty())
    {
        // Without a format there is no extension to give either.
        if (!f.IsEmpty())
            choice.fileName += BKString(u".") + f;
    }
    else if (f.IsEmpty())
        f = extension.Mid(1);
    f.MakeUpper();
    choice.format = f;
    struct Entry
    {
        const char16_t* name;
        int code;
    };
    static constexpr Entry kEntries[] = {
        {u"PPM", BK_IMAGE_FORMAT_PPM},  {u"RGB", BK_IMAGE_FORMAT_SGI},
        {u"TIF", BK_IMAGE_FORMAT_TIFF}, {u"TIFF", BK_IMAGE_FORMAT_TIFF},
        {u"BMP", BK_IMAGE_FORMAT_BMP},  {u"GIF", BK_IMAGE_FORMAT_GIF},
        {u"EPS", BK_IMAGE_FORMAT_EPS},
    };
    for (const Entry& e : kEntries)
        if (f == e.name)
            choice.libraryFormat = e.code;
    return choice;
}

int QtQuality(const BKString& format)
{
    return format == u"PNG" ? -1 : 100;
}

void SetErrorText(BKString* errorText, const BKString& text)
{
    if (errorText)
        *errorText = text;
}

// The message, with the exporter's error on a second line when it holds one.
void SetExporterErrorText(BKString* errorText, const char16_t* message, BKImageExporter& exporter,
                          bool withLocation)
{
    if (!errorText)
        return;
    *errorText = message;
    BKError error;
    if (exporter.GetError(error))
        *errorText += BKString(u"\n") + error.GetText(withLocation, 0);
}

BKString SaveErrorText(const BKString& fileName)
{
    return BKString::Formatted(u"Error saving image to file %s.", fileName.GetText());
}

// The save error with its cause on a second line.
void SetSaveErrorText(BKString* errorText, const BKString& fileName, const QString& cause)
{
    SetErrorText(errorText, SaveErrorText(fileName) + BKString(u"\n") + BKQFromQString(cause));
}
} // namespace

bool BKQRenderViewOffScreen(BKQRGBImage& image, BKExportableView& view, const BKIntPair* size,
                            BKString* errorText, bool usePBuffer)
{
    BKImageExporter exporter;
    exporter.SetUsePBuffer(usePBuffer);
    if (!exporter.AttachView(&view))
    {
        SetExporterErrorText(errorText, u"Error creating off-screen render context.", exporter,
                             false);
        return false;
    }
    // A refused size keeps the view's viewport size.
    if (size)
        exporter.SetImageSize(size->first, size->second);
    if (!exporter.Render(&image))
    {
        SetExporterErrorText(errorText, u"Couldn't render the image.", exporter, true);
        return false;
    }
    return true;
}

bool BKQRenderViewToFile(const BKString& fileName, const BKString& format, BKExportableView& view,
                         const BKIntPair* size, BKString* errorText, bool usePBuffer)
{
    const FormatChoice choice = ChooseFormat(fileName, format);
    // A device or pipe is never written to, nor replaced by a picture.
    std::string path;
    struct stat status;
    if (BKFileSystemName(choice.fileName, path) && stat(path.c_str(), &status) == 0 &&
        !S_ISREG(status.st_mode))
    {
        SetSaveErrorText(
            errorText, fileName,
            QStringLiteral("'%1' is not a regular file.").arg(BKQToQString(choice.fileName)));
        return false;
    }
    BKImageExporter exporter;
    exporter.SetUsePBuffer(usePBuffer);
    // The size comes first, so that the context is made once, at the image size, rather
    // than at the view's size and again at the image's. A refused size keeps the view's.
    if (size)
        exporter.SetImageSize(size->first, size->second);
    // A failed attach shows up as a failed render.
    exporter.AttachView(&view);
    if (choice.libraryFormat)
    {
        if (exporter.SaveImage(choice.libraryFormat, choice.fileName, true, nullptr))
            return true;
        SetErrorText(errorText, SaveErrorText(fileName));
        return false;
    }
    // The picture is encoded in memory once the context is gone and written to a new file
    // that replaces the target only when complete: a failed write leaves neither a partial
    // picture nor a lost earlier one.
    QByteArray encoded;
    // Empty while the picture did not reach the writer.
    QString writeError;
    const bool rendered = exporter.RenderAndRelease(
        [&](uint8_t* rows, int width, int height, int64_t stride)
        {
            // The rows are encoded where they are, without a copy.
            const QImage picture(rows, width, height, static_cast<qsizetype>(stride),
                                 QImage::Format_RGB888);
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, BKQToQString(choice.format).toLatin1());
            writer.setQuality(QtQuality(choice.format));
            if (writer.write(picture))
                return true;
            writeError = writer.errorString();
            return false;
        });
    if (!rendered)
    {
        if (writeError.isEmpty())
            SetExporterErrorText(errorText, u"Couldn't render the image.", exporter, true);
        else
            SetSaveErrorText(errorText, fileName, writeError);
        return false;
    }
    BKString cause;
    if (!BKWriteFileReplacing(choice.fileName, encoded.constData(), size_t(encoded.size()), &cause))
    {
        SetSaveErrorText(errorText, fileName, BKQToQString(cause));
        return false;
    }
    return true;
}

BKString BKQImageFileName(const BKString& fileName, const BKString& format)
{
    return ChooseFormat(fileName, format).fileName;
}

bool BKQSaveImage(BKQRGBImage* image, const BKString& fileName, const BKString& format,
                  BKString* errorText)
{
    if (!image)
        return false;
    const FormatChoice choice = ChooseFormat(fileName, format);
    bool saved = false;
    if (choice.libraryFormat)
        saved = image->Save(choice.libraryFormat, choice.fileName);
    else
    {
        QImage picture;
        image->ToQImage(picture);
        saved = picture.save(BKQToQString(choice.fileName),
                             BKQToQString(choice.format).toLatin1().constData(),
                             QtQuality(choice.format));
    }
    if (!saved)
        SetErrorText(errorText, SaveErrorText(fileName));
    return saved;
}

BKStringArray BKQGetImageFormatList(bool removeDuplicates)
{
    BKStringArray list;
    for (const QByteArray& name : QImageWriter::supportedImageFormats())
        list.SetGrow(list.GetCount(), BKString(name.toUpper().constData()));
    BKStringArray own;
    own.AddTokens(kLibraryFormats, u" ", true, false);
    for (int k = 0; k < own.GetCount(); ++k)
        if (list.Find(own[k]) < 0)
            list.SetGrow(list.GetCount(), own[k]);
    if (removeDuplicates)
        list.RemoveDuplicates(false);
    else
        list.Sort(false);
    return list;
}
