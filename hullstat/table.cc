#include "hullstat/table.h"

#include <cmath>

#include "hull/offsets_input.h"
#include "runtime/fault.h"
#include "runtime/number_text.h"

namespace hullstat {

const std::array<Column, 23> kColumns = {{
    {"draught_m", &Particulars::draught},
    {"volume_m3", &Particulars::volume},
    {"displacement_t", &Particulars::displacement},
    {"displacement_fw_t", &Particulars::displacement_fw},
    {"waterplane_area_m2", &Particulars::waterplane_area},
    {"lcb_m", &Particulars::lcb},
    {"lcf_m", &Particulars::lcf},
    {"kb_m", &Particulars::kb},
    {"bmt_m", &Particulars::bmt},
    {"bml_m", &Particulars::bml},
    {"kmt_m", &Particulars::kmt},
    {"lwl_m", &Particulars::lwl},
    {"bwl_m", &Particulars::bwl},
    {"cb", &Particulars::cb},
    {"cm", &Particulars::cm},
    {"cp", &Particulars::cp},
    {"cwp", &Particulars::cwp},
    {"wetted_surface_m2", &Particulars::wetted_surface},
    {"tpc_t_per_cm", &Particulars::tpc},
    {"mct1cm_t_m", &Particulars::mct1cm},
    {"kml_m", &Particulars::kml},
    {"lcb_from_mid_m", &Particulars::lcb_from_mid},
    {"lcf_from_mid_m", &Particulars::lcf_from_mid},
}};

void check_finite(const Particulars& p, const std::string& file_name) {
  for (const Column& c : kColumns)
    rt::file_value(p.*c.value, file_name + ": 喫水 " + rt::number_text(float(p.draught)) + " m の " + c.name + " ");
}

std::string hydro_table(const std::vector<Particulars>& rows) {
  std::string out;
  for (const Column& c : kColumns) {
    if (&c != &kColumns.front()) out += ',';
    out += c.name;
  }
  out += '\n';
  for (const Particulars& p : rows) {
    for (const Column& c : kColumns) {
      if (&c != &kColumns.front()) out += ',';
      rt::append_number_text(out, float(p.*c.value));
    }
    out += '\n';
  }
  return out;
}

std::string beside(const std::string& offsets_name, std::string_view extension) {
  return hull::beside(offsets_name, "-hydro" + std::string(extension));
}

}  // namespace hullstat
