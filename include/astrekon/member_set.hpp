// ASTREKON: a set of the members of a small enumeration (bodies, aspects), one bit a member.
#ifndef ASTREKON_MEMBER_SET_HPP
#define ASTREKON_MEMBER_SET_HPP

#include <cstdint>

namespace astrekon {

// A set of the members of an enumeration whose members' index (a free function index(Member),
// 0..15) names their bit.  Derived is the set's own type (BodySet, AspectSet), which the
// operations return; kAllBits holds the bits of every member, kDefaultBits the bits of a set
// made by the default constructor.
template <typename Derived, typename Member, std::uint16_t kAllBits, std::uint16_t kDefaultBits>
class MemberSet {
 public:
  constexpr MemberSet() = default;
  static constexpr Derived all() { return of_bits(kAllBits); }
  static constexpr Derived none() { return of_bits(0); }
  constexpr Derived with(Member member) const { return of_bits(bits_ | bit(member)); }
  constexpr bool contains(Member member) const { return (bits_ & bit(member)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool operator==(MemberSet other) const { return bits_ == other.bits_; }
  constexpr bool operator!=(MemberSet other) const { return bits_ != other.bits_; }

 protected:
  // The set of the members whose bits are set in `bits`.
  static constexpr Derived of_bits(std::uint16_t bits) {
    Derived set{};
    static_cast<MemberSet&>(set).bits_ = bits;
    return set;
  }

 private:
  static constexpr std::uint16_t bit(Member member) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(index(member)));
  }
  std::uint16_t bits_ = kDefaultBits;
};

}  // namespace astrekon

#endif
