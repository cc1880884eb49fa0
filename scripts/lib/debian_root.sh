# Shared by the scripts that work in a throw-away Debian 12 root (package_check.sh, fresh_ci.sh).
# Source it; it defines:
#   safe_remove DIR          removes DIR unless a mount is still alive under it
#   debian_base_tarball DIR  makes (first call only) DIR/bookworm-minbase.tar with debootstrap,
#                            keeping apt's downloads in DIR/apt-archives; prints the tarball's path

# Mounts made by these scripts live only in a private namespace; never delete through one that
# is still there.
safe_remove() {
  if grep -qF " $1/" /proc/self/mountinfo; then echo "mounts remain under $1; left in place" >&2
  else rm -rf "$1"; fi
}

debian_base_tarball() {
  local cache="$1" base="$1/bookworm-minbase.tar"
  mkdir -p "$cache/apt-archives/partial" "$cache/apt-lists/partial"
  if [ ! -f "$base" ]; then
    echo "== making a Debian 12 root with debootstrap (first run only)" >&2
    # The mirror this machine's apt uses, else debootstrap's own default.
    local mirror bootstrap
    mirror="$(sed -n -e 's/^URIs: *\([^ ]*\).*/\1/p' -e 's/^deb \(http[^ ]*\) .*/\1/p' \
      /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1 || true)"
    bootstrap="$(mktemp -d "$cache/bootstrap.XXXXXX")"
    unshare --mount debootstrap --variant=minbase --cache-dir="$cache/apt-archives" bookworm "$bootstrap" $mirror \
      >"$cache/debootstrap.log" 2>&1 || { tail -n 20 "$cache/debootstrap.log" >&2; safe_remove "$bootstrap"; return 1; }
    tar -C "$bootstrap" -cf "$base.part" . && mv "$base.part" "$base"
    safe_remove "$bootstrap"
  fi
  echo "$base"
}
