#!/usr/bin/env bash
# Builds the Debian package dist/palvexa_<version>_<arch>.deb with dpkg-deb, then checks it
# with lintian. The build goes to build-deb/ (Debian's hardening flags, no tests), the package
# tree to build-deb/debian/palvexa/; build/ is left alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" dpkg-dev lintian file

build="$root/build-deb"
stage="$build/debian/palvexa"
dist="$root/dist"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Only what the package holds; the tests are ./test.sh's business.
cmake --build "$build" --parallel "$(nproc)" \
    --target palvexa palvexa-bank palvexa-metafile palvexa_bank_data palvexa_man_pages

version_of() { sed -n "s/^#define $1 \"\(.*\)\"$/\1/p" "$build/generated/palvexa_version.h"; }
version="$(version_of PALVEXA_VERSION)"
date="$(version_of PALVEXA_RELEASE_DATE)"
arch="$(dpkg --print-architecture)"

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build"
# Stripped as dh_strip does, without the sections nobody reads.
strip --remove-section=.comment --remove-section=.note --strip-unneeded \
    "$stage/usr/bin/palvexa" "$stage/usr/bin/palvexa-bank" \
    "$stage/usr/libexec/palvexa/palvexa-metafile"
doc="$stage/usr/share/doc/palvexa"
mkdir -p "$doc"
cp "$root/packaging/debian/copyright" "$doc/copyright"
# A native package's changelog, one entry per version.
{
    echo "palvexa ($version) unstable; urgency=medium"
    echo
    echo "  * Palvexa $version."
    echo
    echo " -- Orvenda <packages@orvenda.example>  $(LC_ALL=C date -u -R -d "$date 12:00")"
} | gzip -9n > "$doc/changelog.gz"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/"* "$stage/usr/libexec/palvexa/"*

# Depends: the shared libraries the programs link, as dpkg-shlibdeps finds them. The Qt
# plugins loaded at run time (xcb, ico, svg) come in the packages of those libraries.
# dpkg-shlibdeps knows the package's tree by its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
printf 'Source: palvexa\n\nPackage: palvexa\nArchitecture: any\n' > "$build/debian/control"
shlibs="$(cd "$build" && dpkg-shlibdeps -O debian/palvexa/usr/bin/palvexa \
    debian/palvexa/usr/bin/palvexa-bank debian/palvexa/usr/libexec/palvexa/palvexa-metafile |
    sed -n 's/^shlibs:Depends=//p')"
depends="$shlibs"

installed_size="$(du -sk --exclude=DEBIAN "$stage" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@DEPENDS@/$depends/" "$root/packaging/debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/"*

mkdir -p "$dist"
deb="$dist/palvexa_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb"
echo "Checking $deb with lintian"
lintian --fail-on error "$deb"
echo "Built $deb"
