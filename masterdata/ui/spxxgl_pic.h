#pragma once
// "采集照片": the photo of one goods record (code in CurContractSn), stored as JPEG under picture/.
#include "recorddialog.h"
#include <QImage>

namespace Ui {
class TF_Spxxgl_Pic;
}

inline const QString kPhotoNameRefusal = QStringLiteral("商品编号中含有不能用于文件名的字符，不能保存照片！");

class TF_Spxxgl_Pic : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget* parent = nullptr);
    ~TF_Spxxgl_Pic() override;

public slots:
    void FormActivate() override;
    void btnSelectClick();
    void btnSaveClick();
    void lnkClearClick();
    void chkPpClick();

private:
    void showImage();
    Ui::TF_Spxxgl_Pic* ui;
    bool m_chosen = false;
    QString m_chosenFile;
    QString m_extension;
    QImage m_image;
};
