/*
 * Abstract access to a list of records, singly by index or as a whole.
 */
#pragma once
#include <vector>

namespace Tarnwick::Runtime {

// An indexed list of property records.
template <class T>
class IProperties {
public:
    virtual ~IProperties() = default;

    virtual int GetLength() const = 0;
    // Returned by value: a changed record has to go back through SetProperty.
    virtual T GetProperty(int index) const = 0;
    virtual void SetProperty(int index, T property) = 0;
    virtual std::vector<T> GetProperties() const = 0;
    virtual void SetProperties(std::vector<T> properties) = 0;
};

}  // namespace Tarnwick::Runtime
