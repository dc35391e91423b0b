#pragma once
// The one error type of database work: carries the driver's text (and the statement when known).
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool concurrency = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_concurrency(concurrency) {}
    const QString& text() const { return m_text; }
    // Another PC or program held the same rows: the unit of work was rolled back whole and may be
    // done again.
    bool isConcurrency() const { return m_concurrency; }

private:
    QString m_text;
    bool m_concurrency = false;
};

// What the operator reads when another PC held the rows an action wanted.
inline const QString kConcurrencyText =
    QStringLiteral("另一台电脑正在处理相同的数据，本次操作已全部撤销，请稍后再试。");
