#pragma once
// An edit whose text is typed in capitals: what is typed is turned into
// capitals, as far as Latin-1 has them.

#include <QValidator>

namespace zelk {

class TUpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        for (QChar& c : input) {
            const QChar upper = c.toUpper();
            if (upper.unicode() <= 0xFF)
                c = upper;
        }
        return Acceptable;
    }
};

}  // namespace zelk
