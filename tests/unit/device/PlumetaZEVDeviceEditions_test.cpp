// The eight deliverables and what tells them apart.
#include <gtest/gtest.h>

#include "fakes/FakePlatform.h"
#include "support/Edition.h"
#include "support/GlobalVars.h"

namespace plumeta {
namespace {

// One row per deliverable, listed in the order editions::All returns them, so row i is checked
// against edition i.
struct Expected {
  const char16_t* deliverable;
  int revision;
  const char16_t* class_name;
  const char16_t* interface_name;
  const char16_t* prefix;
  const char16_t* type_library;
  const char16_t* prog_id;
  const char16_t* library_guid;
  const char16_t* default_interface_iid;
  const char16_t* clsid;
  const char16_t* interface_iid;
  const char16_t* callback_iid;
  const char16_t* host_library_guid;
  const char16_t* host_library_version;
  const char16_t* key_edition;  // the edition number in the settings key
  const char16_t* version;
};

// Revision 2 rows come first, then revision 1. The two revisions of one key edition share the
// interface, callback and host library ids but differ in library, default interface and class ids.
// The two 2017 deliverables keep the class name and key edition 2016 and carry version 2017 only.
const Expected kEditions[] = {
    {u"PlumetaZEVDevice2018_2", 2, u"PlumetaZEVDevice", u"ISigDevice", u"ISigDevice_", u"PlumetaZEV2",
     u"PlumetaZEV2.PlumetaZEVDevice", u"409CA3DF-512C-4D8F-9DB0-4314AB00FBCC",
     u"0D4B960F-5175-4938-AA60-056D1A547220", u"04047B91-04DD-40C3-9810-4EB2D0CABF48",
     u"382AB7C7-0D65-41DA-B4E2-2F5FB1435509", u"2585182D-7628-4C8C-A54F-7D9D765368DA",
     u"DF30DA93-5350-4ACE-80B1-67ACC5FFD3DD", u"1.0", u"2018", u"2018.5.92.0"},
    {u"PlumetaZEVDevice2015_2", 2, u"PlumetaZEVDevice2015", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV2",
     u"PlumetaZEV2.PlumetaZEVDevice2015", u"E6C81609-2094-48B2-AA86-5CBE5CBB4D9E",
     u"9F1E3F7C-DC56-491B-A646-BC7950E9BA57", u"CFF5676C-283B-4DE5-B058-15436188A7EC",
     u"1F954FEB-2DDD-4E14-9401-4ABDF6A23B2C", u"B62D52EA-31D9-4268-A43B-3634F224905A",
     u"0245CF2C-B5F2-44A1-BA87-521E4EE1D608", u"1.0", u"2015", u"2015.5.92.0"},
    {u"PlumetaZEVDevice2014_2", 2, u"PlumetaZEVDevice2014", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV2",
     u"PlumetaZEV2.PlumetaZEVDevice2014", u"A3B714E2-EBF1-40CE-ACF1-A904263AC625",
     u"59FB1019-0B4C-42BE-846D-B5B1AED4A65C", u"EA2A0D02-9F80-4AC8-9C94-41E89790753A",
     u"7141D09F-A4E3-4142-A151-FEE1461DBC87", u"870441B0-EE53-470D-8A9C-30BCD43630FB",
     u"EDD422F0-34C7-4CAE-B79C-44A2C9A77E75", u"1.1", u"2014", u"2014.5.92.0"},
    {u"PlumetaZEVDevice2017_2", 2, u"PlumetaZEVDevice2016", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV2",
     u"PlumetaZEV2.PlumetaZEVDevice2016", u"FD93AEE3-2210-47C0-834D-A8CA00D10F7E",
     u"BE0E89C8-0D5A-4AF0-BE00-F714582EE283", u"9D28BB15-5960-46EC-A41D-99C69875824C",
     u"12FE9DB1-F463-4332-A0EF-730B638849EA", u"6B106C04-289A-44DD-87A6-37ED7C0B5B78",
     u"2181DD21-F03C-4C2B-9B12-9A2AEEA73D13", u"1.0", u"2016", u"2017.5.92.0"},
    {u"PlumetaZEVDevice2014", 1, u"PlumetaZEVDevice2014", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV",
     u"PlumetaZEV.PlumetaZEVDevice2014", u"D7E32A30-5CC0-4C3A-A703-A419FB50D6F2",
     u"6254F783-AE20-40A8-940F-37158ED5F4C9", u"661E24D7-DBE9-431C-AFF4-B1FA3615E96D",
     u"7141D09F-A4E3-4142-A151-FEE1461DBC87", u"870441B0-EE53-470D-8A9C-30BCD43630FB",
     u"EDD422F0-34C7-4CAE-B79C-44A2C9A77E75", u"1.1", u"2014", u"2014.5.92.0"},
    {u"PlumetaZEVDevice2015", 1, u"PlumetaZEVDevice2015", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV",
     u"PlumetaZEV.PlumetaZEVDevice2015", u"94FD4932-82C2-4021-B978-A867AEA7D689",
     u"EA09C0DC-AC07-4C28-A63F-11757018D5D5", u"1E8E15A3-1008-478D-BB9B-1D06E6AF41FA",
     u"1F954FEB-2DDD-4E14-9401-4ABDF6A23B2C", u"B62D52EA-31D9-4268-A43B-3634F224905A",
     u"0245CF2C-B5F2-44A1-BA87-521E4EE1D608", u"1.0", u"2015", u"2015.5.92.0"},
    {u"PlumetaZEVDevice2017", 1, u"PlumetaZEVDevice2016", u"IESigDevice", u"IESigDevice_", u"PlumetaZEV",
     u"PlumetaZEV.PlumetaZEVDevice2016", u"68F21E0B-D235-4143-8B3E-092C5DCB46D5",
     u"B7CCFD98-804D-4E5F-8959-EE9451731FEE", u"AE343D60-ABCE-4C2E-8840-B5B071C3F00D",
     u"12FE9DB1-F463-4332-A0EF-730B638849EA", u"6B106C04-289A-44DD-87A6-37ED7C0B5B78",
     u"2181DD21-F03C-4C2B-9B12-9A2AEEA73D13", u"1.0", u"2016", u"2017.5.92.0"},
    {u"PlumetaZEVDevice2018", 1, u"PlumetaZEVDevice", u"ISigDevice", u"ISigDevice_", u"PlumetaZEV",
     u"PlumetaZEV.PlumetaZEVDevice", u"6C6BF142-A5AF-4E4C-8688-E9CB85C69B81",
     u"134FBBE7-3681-43B6-B5BA-38BED4FB57DB", u"58E6E7A2-B554-4079-B7B3-DA8CE8F96C27",
     u"382AB7C7-0D65-41DA-B4E2-2F5FB1435509", u"2585182D-7628-4C8C-A54F-7D9D765368DA",
     u"DF30DA93-5350-4ACE-80B1-67ACC5FFD3DD", u"1.0", u"2018", u"2018.5.92.0"},
};

TEST(Editions, EachDeliverableCarriesItsIdentity) {
  const auto all = editions::All();
  // Count and order must match, because the rows are paired with the editions by index.
  ASSERT_EQ(all.size(), std::size(kEditions));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Edition& e = *all[i];
    const Expected& x = kEditions[i];
    SCOPED_TRACE(ToUtf8(x.deliverable));
    EXPECT_EQ(e.deliverable, x.deliverable);
    // Find by the deliverable's name returns the very same edition object, not an equal copy.
    EXPECT_EQ(editions::Find(x.deliverable), &e);
    EXPECT_EQ(e.revision, x.revision);
    // SecondRevision is true exactly for revision 2.
    EXPECT_EQ(e.SecondRevision(), x.revision == 2);
    EXPECT_EQ(e.class_name, x.class_name);
    // The default interface is the class name with a leading underscore, e.g.
    // "_PlumetaZEVDevice2015".
    EXPECT_EQ(e.default_interface, u"_" + String(x.class_name));
    EXPECT_EQ(e.interface_name, x.interface_name);
    EXPECT_EQ(e.method_prefix, x.prefix);
    EXPECT_EQ(e.type_library, x.type_library);
    EXPECT_EQ(e.prog_id, x.prog_id);
    // The prog id is derived as type library, dot, class name. For the 2017_2 row that gives
    // "PlumetaZEV2.PlumetaZEVDevice2016".
    EXPECT_EQ(e.prog_id, String(x.type_library) + u"." + x.class_name);
    EXPECT_EQ(e.library_guid, x.library_guid);
    EXPECT_EQ(e.default_interface_iid, x.default_interface_iid);
    EXPECT_EQ(e.clsid, x.clsid);
    EXPECT_EQ(e.interface_iid, x.interface_iid);
    EXPECT_EQ(e.callback_iid, x.callback_iid);
    EXPECT_EQ(e.host_library_guid, x.host_library_guid);
    EXPECT_EQ(e.host_library_version, x.host_library_version);
    // Only the editions exposing ISigDevice name a host library; the others leave it empty.
    EXPECT_EQ(e.host_library, String(x.interface_name) == u"ISigDevice" ? u"OrvoSigInterfaces" : u"");
    // Two backslash characters at each separator, passed to the registry as they are.
    EXPECT_EQ(e.settings_key,
              u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice" + String(x.key_edition) + u"\\\\Properties");
    EXPECT_EQ(e.Version(), x.version);
    // The application title of plain boxes is the deliverable's name.
    fakes::FakePlatform fake;
    // Builds the globals for this edition on a fresh fake platform, so each row's title is set up
    // from nothing.
    GlobalVars globals(fake.platform, e);
    EXPECT_EQ(globals.m_ApplicationTitle, x.deliverable);
  }
  // "2016" names a class and a key edition but no deliverable, so Find returns null for it.
  EXPECT_EQ(editions::Find(u"PlumetaZEVDevice2016"), nullptr);
}

TEST(Editions, SettingsKeyOfThe2018BuildHas49Characters) {
  // Counted as 8 for SOFTWARE, 2 backslashes, 5 for the next segment, 2, 16 for the class part, 4
  // for the edition, 2, and 10 for Properties: 49.
  EXPECT_EQ(editions::k2018_2.settings_key.size(), 49u);
  // Both revisions of the 2018 build read and write the same settings key.
  EXPECT_EQ(editions::k2018.settings_key, editions::k2018_2.settings_key);
}

}  // namespace
}  // namespace plumeta
