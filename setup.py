"""The compiled part of the package comes from the project's CMake build (the
module and the libraries, plug-in and drawing module it loads), made with
run-time paths that find each other beside the module."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
# What the module needs at run time, as the build names them.
BUNDLED = ["libcdrconv.so.0", "libvardel.so.0", "cdrimport.so", "cdrconv-raster.so"]


def project_version():
    text = (HERE / "CMakeLists.txt").read_text()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(os.environ.get("CDRCONV_PIP_BUILD", HERE / "build" / "pip"))
        subprocess.run(["cmake", "-S", str(HERE), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DCDR_TESTS=OFF",
                        "-DCDR_PYTHON_BUNDLE=ON", "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "cdrconv_python"], check=True)
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        built = build / "python" / "cdrconv"
        module = next(built.glob("_cdrconv*.so"))
        shutil.copyfile(module, pathlib.Path(self.get_ext_fullpath(ext.name)))
        for name in BUNDLED:
            shutil.copyfile(build / "lib" / name, target / name)  # follows the soname link


setup(version=project_version(),
      ext_modules=[Extension("cdrconv._cdrconv", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
