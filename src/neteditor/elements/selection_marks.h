#pragma once
// TSelectionMarks: the elements of one element list that show selection
// marks or have them hidden while they paint (selected, or selection
// saved), by their rank in the list. A repaint hides and shows again the
// marks of these alone instead of asking every element of the drawing.
//
// The list gives each element a rank that grows with its place in the list;
// the element enters and leaves by itself as its selection changes and when
// it is freed (net_element.h).

#include <cstdint>
#include <map>
#include <vector>

namespace zelk {

class TNetElement;

class TSelectionMarks {
public:
    void Enter(std::uint64_t rank, TNetElement* element) { FElements[rank] = element; }
    // Only the element itself leaves its rank (a replacing element may
    // already hold it).
    void Leave(std::uint64_t rank, const TNetElement* element) {
        const auto found = FElements.find(rank);
        if (found != FElements.end() && found->second == element) FElements.erase(found);
    }
    std::size_t Count() const { return FElements.size(); }
    // The elements in list order; a copy, so that they may enter and leave
    // while they are walked.
    std::vector<TNetElement*> InListOrder() const {
        std::vector<TNetElement*> elements;
        elements.reserve(FElements.size());
        for (const auto& [rank, element] : FElements) elements.push_back(element);
        return elements;
    }

private:
    std::map<std::uint64_t, TNetElement*> FElements;
};

}  // namespace zelk
