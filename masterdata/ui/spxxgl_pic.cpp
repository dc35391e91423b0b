/*
 * Shows, replaces or removes the photo of the goods whose code is in CurContractSn. Choosing a
 * file only loads it into memory and sets m_chosen; the stored photo is written in btnSaveClick.
 * Clearing, by contrast, removes the stored photo at once, and cancelling does not bring it back.
 * PictureFile in the session follows the stored file.
 */
#include "spxxgl_pic.h"
#include "core/spxxgl_pic.h"
#include "errorhandler.h"
#include "listwindow.h"
#include "session.h"
#include "ui_spxxgl_pic.h"
#include "uikit.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <stdexcept>

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Spxxgl_Pic) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSelect, &TF_Spxxgl_Pic::btnSelectClick);
    onClick(ui->btnSave, &TF_Spxxgl_Pic::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onClick(ui->lnkClear, &TF_Spxxgl_Pic::lnkClearClick);
    onSignal(ui->chkPp, &QCheckBox::toggled, [this] { chkPpClick(); });
}

TF_Spxxgl_Pic::~TF_Spxxgl_Pic() {
    delete ui;
}

void TF_Spxxgl_Pic::FormActivate() {
    // If this changes the box, chkPpClick draws the image of the previous showing; the clear below
    // takes it away again.
    ui->chkPp->setChecked(true);
    ui->Image_Pic->clear();
    m_chosen = false;
    m_chosenFile.clear();
    m_extension.clear();
    m_image = QImage();
    const QString existing = ExistingGoodsPhoto(session().CurContractSn);
    if (!existing.isEmpty()) {
        session().PictureFile = existing;
        m_image.load(existing);
        showImage();
    }
}

void TF_Spxxgl_Pic::showImage() {
    ui->Image_Pic->setScaledContents(ui->chkPp->isChecked());
    if (m_image.isNull())
        ui->Image_Pic->clear();
    else
        ui->Image_Pic->setPixmap(QPixmap::fromImage(m_image));
}

void TF_Spxxgl_Pic::chkPpClick() {
    showImage();
}

void TF_Spxxgl_Pic::btnSelectClick() {
    const QString path = Files().openFile(
        this, QStringLiteral("选择"), ChooserFilter(QStringLiteral("(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif")));
    if (path.isEmpty()) return;
    // Loading into a local image keeps the earlier choice intact when the file cannot be read.
    QImage img;
    if (!img.load(path)) throw std::runtime_error(QStringLiteral("文件不是图片：%1").arg(path).toStdString());
    m_image = img;
    m_chosen = true;
    m_chosenFile = path;
    // Lower case lets "A.JPG" count as jpg when saving.
    m_extension = QFileInfo(path).suffix().toLower();
    showImage();
}

void TF_Spxxgl_Pic::btnSaveClick() {
    // Without a new choice there is nothing to write, and the stored photo stays as it is.
    if (!m_chosen) {
        accept();
        return;
    }
    const QString target = GoodsPhotoPath(session().CurContractSn);
    if (target.isEmpty()) {
        ShowInfo(kPhotoNameRefusal);
        return;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Other formats are encoded anew as JPEG with quality 90.
    if (m_extension == QLatin1String("jpg") || m_extension == QLatin1String("jpeg")) {
        // A JPEG is kept as it came, byte for byte.
        if (QFileInfo(m_chosenFile).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
            // QFile::copy does not overwrite, so the old photo has to go first. The path
            // comparison above keeps this from deleting the source when the user picked the stored
            // photo itself.
            QFile::remove(target);
            if (!QFile::copy(m_chosenFile, target))
                throw std::runtime_error(QStringLiteral("不能保存照片：%1").arg(target).toStdString());
        }
    } else if (!m_image.save(target, "JPG", 90)) {
        throw std::runtime_error(QStringLiteral("不能保存照片：%1").arg(target).toStdString());
    }
    session().PictureFile = target;
    accept();
}

void TF_Spxxgl_Pic::lnkClearClick() {
    m_image = QImage();
    ui->Image_Pic->clear();
    RemoveGoodsPhoto(session().CurContractSn);
    session().PictureFile.clear();
}
