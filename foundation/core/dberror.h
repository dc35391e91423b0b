#pragma once
// The one error type of database work: carries the driver's text (and the statement when known).
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool concurrency = false, bool fromStatement = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_concurrency(concurrency),
          m_fromStatement(fromStatement) {}
    const QString& text() const { return m_text; }
    // Another PC or program held the same rows: the unit of work was rolled back whole and may be
    // done again.
    bool isConcurrency() const { return m_concurrency; }
    // The text is the engine's own about a failed statement, with the statement: details for the
    // log rather than for a cashier.
    bool isFromStatement() const { return m_fromStatement; }

private:
    QString m_text;
    bool m_concurrency = false;
    bool m_fromStatement = false;
};

// What the operator reads when another PC held the rows an action wanted.
inline const QString kConcurrencyText =
    QStringLiteral("另一台电脑正在处理相同的数据，本次操作已全部撤销，请稍后再试。");

// What the counter's operator reads of a failed statement (the engine's text goes to the log).
inline const QString kStatementFailedText =
    QStringLiteral("数据库操作没有完成，请稍后再试；如果一再出现，请通知系统管理员。");
// What the operator reads while the database server cannot be reached (restarted, network down):
// the program connects again by itself at the next action once the server answers.
inline const QString kServerAwayText =
    QStringLiteral("暂时无法连接数据库服务器，请稍候再试；服务器恢复后程序会自动重新连接。");
// The same when the connection broke in the middle of a unit of work: the server has undone it.
inline const QString kServerLostInWorkText =
    QStringLiteral("与数据库服务器的连接中断，本次操作已全部撤销，请稍候再试。");
